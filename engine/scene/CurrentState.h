#pragma once
#include "engine/scene/Runtime.h"

namespace ambient {

// The current runtime's T (made on first use). Without a current runtime (tools and tests that run
// plain code, no runtime), this thread's own T, so nothing is ever shared between threads.
template <class T>
T& CurrentState() {
    if (Runtime* runtime = Runtime::Current()) return runtime->Context().Get<T>();
    thread_local T own;
    return own;
}

}  // namespace ambient

namespace ambient {

// "The current T" of a runtime, for objects that one owner makes per runtime (its package manager,
// its scene manager): each registers itself while it lives, and Current() answers for the current
// runtime. The most recently made one that still lives is current. It must not outlive its runtime.
template <class T>
class RuntimeCurrent {
public:
    static T* Get() {
        Runtime* runtime = Runtime::Current();
        const Cell* cell = runtime ? runtime->Context().Find<Cell>() : nullptr;
        return cell ? cell->current : nullptr;
    }
    // Returns the one current before.
    static T* Enter(Runtime& runtime, T* self) {
        Cell& cell = runtime.Context().Get<Cell>();
        T* previous = cell.current;
        cell.current = self;
        return previous;
    }
    static void Leave(Runtime& runtime, T* self, T* previous) {
        if (Cell* cell = runtime.Context().Find<Cell>(); cell && cell->current == self)
            cell->current = previous;
    }

private:
    struct Cell {
        T* current = nullptr;
    };
};

}  // namespace ambient
