#pragma once
#include <array>
#include <cstddef>

namespace ambient {

// Recycled storage for routine frames and their status blocks, so that starting a routine in steady
// operation allocates nothing. A scheduler owns one and makes it current on its thread; a frame made
// while no pool is current comes from the global heap. Every block remembers its pool, so it goes
// back to the pool it came from whenever it is freed, also after that pool's scheduler is gone (the
// pool then lives until its last block is back).
class RoutinePool {
public:
    static RoutinePool* Create();
    // The scheduler is done with the pool; it is deleted once no block of it is in use.
    void Release();

    static RoutinePool* Current();
    static void SetCurrent(RoutinePool* pool);

    // Storage from the current pool, or the heap; Free takes either back.
    static void* AllocateCurrent(std::size_t size);
    static void* Allocate(RoutinePool* pool, std::size_t size);
    static void Free(void* p) noexcept;

    std::size_t BlocksInUse() const { return _inUse; }

private:
    RoutinePool() = default;
    ~RoutinePool();

    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t GRANULE = 64;
    static constexpr std::size_t CLASSES = 32;  // blocks up to 2 KB; larger frames use the heap

    std::array<FreeBlock*, CLASSES> _free{};
    std::size_t _inUse = 0;
    bool _released = false;
};

// A standard allocator over a pool, for the status blocks that handles share.
template <class T>
struct RoutinePoolAllocator {
    using value_type = T;
    RoutinePool* pool = nullptr;
    explicit RoutinePoolAllocator(RoutinePool* p) : pool(p) {}
    template <class U>
    RoutinePoolAllocator(const RoutinePoolAllocator<U>& o) : pool(o.pool) {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutinePool::Allocate(pool, n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { RoutinePool::Free(p); }
    template <class U>
    bool operator==(const RoutinePoolAllocator<U>& o) const {
        return pool == o.pool;
    }
};

}  // namespace ambient
