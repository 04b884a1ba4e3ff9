#pragma once
#include "engine/scene/RuntimeContext.h"

namespace ambient {

// A static value that the behaviour keeps for "the process" (the largest radar grid seen so far),
// kept per runtime like StaticSlot: each runtime starts from the declared initial value. Without a
// current runtime, each thread has its own.
template <class T, class Tag>
class StaticValue {
public:
    explicit constexpr StaticValue(T initial) : _initial(initial) {}

    operator T() const { return Cell().value; }
    StaticValue& operator=(T value) {
        Cell().value = value;
        return *this;
    }

private:
    struct Value {
        bool set = false;
        T value{};
    };
    Value& Cell() const {
        thread_local Value own;
        RuntimeContext* context = detail::CurrentRuntimeContext();
        Value& v = context ? context->Get<Value>() : own;
        if (!v.set) {
            v.set = true;
            v.value = _initial;
        }
        return v;
    }
    T _initial;
};

}  // namespace ambient
