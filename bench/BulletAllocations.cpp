#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <new>

// Bullet allocates with malloc unless told otherwise, which the counting operator new never sees:
// routed through it, the physics library's allocations (bodies, shapes, pair caches, array growth)
// count in "allocs" too. The counting operator delete frees with free, so blocks Bullet took before
// this ran are still given back correctly.
namespace {

void* Allocate(std::size_t size) {
    return ::operator new(size);
}

void Free(void* block) {
    ::operator delete(block);
}

const bool routed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
}();

}  // namespace
