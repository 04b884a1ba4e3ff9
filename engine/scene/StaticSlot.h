#pragma once
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RuntimeContext.h"

namespace ambient {

namespace detail {
RuntimeContext& RuntimeContextOf(const Component& component);
}  // namespace detail

// A singleton's static slot ("the one live radar owner"), kept per runtime: declared as a static
// member like any static slot, it reads and writes the slot of the current runtime, so two runtimes
// each have their own singleton. Filling it with a component fills that component's runtime's slot.
// It holds a handle: a destroyed occupant reads as none. `Tag` tells apart two slots of one type.
template <class T, class Tag = T>
class StaticSlot {
public:
    T* Get() const {
        const Cell* cell = Find();
        return cell ? cell->handle.Get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    // The occupant, live or not (a destroyed owner still recognises itself).
    T* RawPointer() const {
        const Cell* cell = Find();
        return cell ? cell->handle.RawPointer() : nullptr;
    }

    StaticSlot& operator=(T* occupant) {
        RuntimeContext* context = detail::CurrentRuntimeContext();
        if constexpr (std::is_base_of_v<Component, T>)
            if (occupant) context = &detail::RuntimeContextOf(*occupant);
        if (context) context->Get<Cell>().handle = Handle<T>(occupant);
        return *this;
    }
    void Reset() { *this = nullptr; }

private:
    struct Cell {
        Handle<T> handle;
    };
    static const Cell* Find() {
        const RuntimeContext* context = detail::CurrentRuntimeContext();
        return context ? context->Find<Cell>() : nullptr;
    }
};

}  // namespace ambient
