#pragma once
#include <array>
#include <cstddef>
#include <memory>

namespace ambient {

// Recycled storage for routine frames and their status blocks, so that starting a routine in steady
// operation allocates nothing. A scheduler owns one and makes it current on its thread; a frame made
// while no pool is current comes from the global heap. Every block remembers its pool, so it goes
// back to the pool it came from whenever it is freed, also after that pool's scheduler is gone (the
// pool then lives until its last block is back).
//
// A component that starts the same routine again and again from events can keep a pool of its own
// for it (made current by a Scope around the start, prepared at start-up): how many of its routines
// run at once is its own affair, and the scheduler's pool reaching a new peak of everything running
// together, long after warm-up, no longer reaches for the heap.
class RoutinePool {
public:
    static RoutinePool* Create();
    // The owner is done with the pool; it is deleted once no block of it is in use.
    void Release();

    // Makes a pool current while it lives, then the one before again.
    class Scope {
    public:
        explicit Scope(RoutinePool* pool) : _previous(Current()) { SetCurrent(pool); }
        ~Scope() { SetCurrent(_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RoutinePool* _previous;
    };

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
// Owns a pool and releases it (its blocks still in use keep it alive until they are back).
struct RoutinePoolRelease {
    void operator()(RoutinePool* pool) const { pool->Release(); }
};
using OwnRoutinePool = std::unique_ptr<RoutinePool, RoutinePoolRelease>;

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
