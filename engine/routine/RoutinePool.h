#pragma once
#include <array>
#include <cstddef>
#include <memory>

namespace ambient {

// Recycled storage for routine frames, their status blocks and the scheduler's records, so that
// starting a routine in steady operation allocates nothing. A runtime's scheduler owns one and it is
// current on its thread while that runtime is; a frame made while no pool is current comes from the
// global heap. Every block remembers its pool, so it goes back to the pool it came from whenever it
// is freed, also after that pool's scheduler is gone (the pool then lives until its last block is
// back).
//
// Freed blocks wait in a list per size class. A size class that has none left carves a new block
// from the pool's chunk, and only a full chunk reaches for the heap: the next chunk is as large as
// all before it, so a class reaching a new peak long after warm-up (three dragonflies resting at once
// for the first time) finds room without allocating.
class RoutinePool {
public:
    static RoutinePool* Create();
    // The owner is done with the pool; it is deleted once no block of it is in use.
    void Release();

    static RoutinePool* Current();
    static void SetCurrent(RoutinePool* pool);

    // Storage from the current pool, or the heap; Free takes either back.
    static void* AllocateCurrent(std::size_t size);
    static void* Allocate(RoutinePool* pool, std::size_t size);
    static void Free(void* p) noexcept;

    struct Statistics {
        std::size_t blocksInUse = 0;
        std::size_t blocksCarved = 0;     // blocks made so far; recycled ones are not counted again
        std::size_t heapAllocations = 0;  // chunks, and blocks too large for any size class
        std::size_t bytesReserved = 0;    // in chunks
    };
    const Statistics& Stats() const { return _stats; }
    std::size_t BlocksInUse() const { return _stats.blocksInUse; }

    static constexpr std::size_t GRANULE = 64;
    static constexpr std::size_t CLASSES = 64;  // blocks up to 4 KB; larger frames use the heap

private:
    RoutinePool() = default;
    ~RoutinePool();

    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk;
    void* Carve(std::size_t bytes);

    static constexpr std::size_t FIRST_CHUNK = 16 * 1024;

    std::array<FreeBlock*, CLASSES> _free{};
    Chunk* _chunks = nullptr;
    char* _cursor = nullptr;
    char* _end = nullptr;
    Statistics _stats;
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
