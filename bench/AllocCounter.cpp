/*
 * Replaces the global operator new and delete of the binary so that heap allocations can be
 * counted per benchmark iteration. The throwing, nothrow and aligned forms of new end in two
 * helpers that bump one process-wide counter, offer the allocation for tracing, then take the
 * memory from the C heap. AllocsPerIteration remembers the counter when made and reports the
 * difference when destroyed, so allocations by other threads in between count too.
 */
#include "bench/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};

// AMBIENT_ALLOC_TRACE=N prints the call stack of the first N allocations (10 if N is not a number)
// made while an AllocsPerIteration is counting, from any thread: the rare one shows where it came
// from. Resolve the frames with addr2line -f -C -e on the binary.
std::atomic<bool> tracing{false};
std::atomic<long> tracesLeft{0};
// Set while this thread prints a trace: an allocation made by the tracing itself is counted but
// does not trace again, which would recurse.
thread_local bool inTrace = false;

void Trace(std::size_t size) {
    if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
    // fetch_sub gives the value before the decrement: with 2 left, the calls see 2, 1, 0, and the
    // third prints nothing.
    if (tracesLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
    inTrace = true;
    void* frames[48];
    int n = backtrace(frames, 48);
    char head[96];
    int len = std::snprintf(head, sizeof head, "counted allocation of %zu bytes on thread %d:\n", size,
                            static_cast<int>(gettid()));
    // Written straight to the descriptor, as backtrace_symbols_fd does, so that printing needs no
    // heap.
    if (len > 0) (void)!write(STDERR_FILENO, head, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    inTrace = false;
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
    // malloc(0) may return null, which would be taken for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace(size);
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc is given a multiple of the alignment: 40 bytes at 32 become 64. Size 0 stays 0
    // and takes one full alignment unit below.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace ambient::bench {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

AllocsPerIteration::AllocsPerIteration(benchmark::State& state) : _state(state) {
    // Read once per process, so later counters share what is left of the trace budget. Zero or a
    // negative number also gives 10.
    static const long traces = [] {
        const char* value = std::getenv("AMBIENT_ALLOC_TRACE");
        if (!value) return 0L;
        long n = std::strtol(value, nullptr, 10);
        void* frame[1];
        backtrace(frame, 1);  // loads the unwinder now, not inside a counted loop
        tracesLeft.store(n > 0 ? n : 10L, std::memory_order_relaxed);
        return n > 0 ? n : 10L;
    }();
    // Taken after the setup above, whose own allocations would otherwise count.
    _start = AllocationCount();
    tracing.store(traces > 0, std::memory_order_relaxed);
}

AllocsPerIteration::~AllocsPerIteration() {
    tracing.store(false, std::memory_order_relaxed);
    double n = static_cast<double>(_state.iterations());
    // Read before the counters map is touched, since inserting "allocs" may allocate.
    double made = static_cast<double>(AllocationCount() - _start);
    _state.counters["allocs"] = benchmark::Counter(n > 0 ? made / n : 0.0);
}

}  // namespace ambient::bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}

// Every form of delete can use free, because malloc and aligned_alloc blocks are both released by
// it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
