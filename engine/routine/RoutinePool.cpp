/*
 * Hands out blocks with a small header in front, so that Free needs only the pointer to find the
 * pool and the list a block belongs to. Allocate rounds a request up to a size class, takes a
 * block from that class's free list and carves a new one when the list is empty. Nothing here
 * locks, so calls on one pool must not overlap across threads.
 */
#include "engine/routine/RoutinePool.h"

#include <algorithm>
#include <new>

namespace ambient {

namespace {

thread_local RoutinePool* g_current = nullptr;

constexpr std::size_t ALIGNMENT = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Before every block: its pool (none for heap blocks) and its size class, padded so that what
// follows keeps the alignment operator new gives.
struct alignas(ALIGNMENT) Header {
    RoutinePool* pool;
    std::size_t sizeClass;
};

}  // namespace

struct alignas(ALIGNMENT) RoutinePool::Chunk {
    Chunk* next;
    std::size_t bytes;
};

RoutinePool* RoutinePool::Create() {
    return new RoutinePool();
}

void RoutinePool::Release() {
    // The caller must not use the pool after this call, which may delete it; with blocks still in
    // use, the last Free does so instead.
    _released = true;
    if (g_current == this) g_current = nullptr;
    if (_stats.blocksInUse == 0) delete this;
}

RoutinePool::~RoutinePool() {
    // Blocks on the free lists live inside the chunks.
    while (_chunks) {
        Chunk* next = _chunks->next;
        ::operator delete(_chunks);
        _chunks = next;
    }
}

RoutinePool* RoutinePool::Current() {
    return g_current;
}

void RoutinePool::SetCurrent(RoutinePool* pool) {
    g_current = pool;
}

void* RoutinePool::AllocateCurrent(std::size_t size) {
    return Allocate(g_current, size);
}

void* RoutinePool::Carve(std::size_t bytes) {
    // Both pointers start null, so the first call makes a chunk. With small blocks the chunks are
    // 16 KB, 16 KB, 32 KB and 64 KB, from the second on each as large as the total before it.
    if (static_cast<std::size_t>(_end - _cursor) < bytes) {
        // The rest of the old chunk stays unused: it is smaller than this block.
        const std::size_t chunkBytes = std::max({FIRST_CHUNK, _stats.bytesReserved, bytes + sizeof(Chunk)});
        auto* chunk = static_cast<Chunk*>(::operator new(chunkBytes));
        chunk->next = _chunks;
        chunk->bytes = chunkBytes;
        _chunks = chunk;
        _cursor = reinterpret_cast<char*>(chunk + 1);
        _end = reinterpret_cast<char*>(chunk) + chunkBytes;
        _stats.bytesReserved += chunkBytes;
        ++_stats.heapAllocations;
    }
    void* block = _cursor;
    _cursor += bytes;
    ++_stats.blocksCarved;
    return block;
}

void* RoutinePool::Allocate(RoutinePool* pool, std::size_t size) {
    // 100 bytes give (100 + 63) / 64 = 2, a block of 128 bytes. Sizes of 0 or above 4096 have no
    // list and go to the heap.
    const std::size_t sizeClass = (size + GRANULE - 1) / GRANULE;
    if (pool && (pool->_released || sizeClass == 0 || sizeClass > CLASSES)) {
        if (!pool->_released) ++pool->_stats.heapAllocations;
        pool = nullptr;
    }
    Header* h;
    if (!pool) {
        h = static_cast<Header*>(::operator new(sizeof(Header) + size));
    } else if (FreeBlock* block = pool->_free[sizeClass - 1]) {
        pool->_free[sizeClass - 1] = block->next;
        h = reinterpret_cast<Header*>(block) - 1;
    } else {
        h = static_cast<Header*>(pool->Carve(sizeof(Header) + sizeClass * GRANULE));
    }
    h->pool = pool;
    h->sizeClass = sizeClass;
    if (pool) ++pool->_stats.blocksInUse;
    return h + 1;
}

void RoutinePool::Free(void* p) noexcept {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    RoutinePool* pool = h->pool;
    if (!pool) {
        ::operator delete(h);
        return;
    }
    // The link overwrites the caller's bytes but not the header, whose size class is still needed
    // to pick the list.
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool->_free[h->sizeClass - 1];
    pool->_free[h->sizeClass - 1] = block;
    if (--pool->_stats.blocksInUse == 0 && pool->_released) delete pool;
}

}  // namespace ambient
