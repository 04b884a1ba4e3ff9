#include "engine/routine/RoutinePool.h"

#include <new>

namespace ambient {

namespace {

thread_local RoutinePool* g_current = nullptr;

// Before every block: its pool (none for heap blocks) and its size class, padded so that what
// follows keeps the alignment operator new gives.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    RoutinePool* pool;
    std::size_t sizeClass;
};

}  // namespace

RoutinePool* RoutinePool::Create() {
    return new RoutinePool();
}

void RoutinePool::Release() {
    _released = true;
    if (g_current == this) g_current = nullptr;
    if (_inUse == 0) delete this;
}

RoutinePool::~RoutinePool() {
    for (FreeBlock* head : _free)
        while (head) {
            FreeBlock* next = head->next;
            ::operator delete(reinterpret_cast<Header*>(head) - 1);
            head = next;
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

void* RoutinePool::Allocate(RoutinePool* pool, std::size_t size) {
    const std::size_t sizeClass = (size + GRANULE - 1) / GRANULE;
    if (!pool || pool->_released || sizeClass == 0 || sizeClass > CLASSES) pool = nullptr;
    Header* h;
    if (pool && pool->_free[sizeClass - 1]) {
        FreeBlock* block = pool->_free[sizeClass - 1];
        pool->_free[sizeClass - 1] = block->next;
        h = reinterpret_cast<Header*>(block) - 1;
    } else {
        const std::size_t bytes = pool ? sizeClass * GRANULE : size;
        h = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
    }
    h->pool = pool;
    h->sizeClass = sizeClass;
    if (pool) ++pool->_inUse;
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
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool->_free[h->sizeClass - 1];
    pool->_free[h->sizeClass - 1] = block;
    if (--pool->_inUse == 0 && pool->_released) delete pool;
}

}  // namespace ambient
