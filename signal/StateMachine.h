#pragma once
#include <fmt/format.h>

#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/data/EnumInfo.h"
#include "engine/data/FieldCodec.h"
#include "signal/Exceptions.h"
#include "signal/IState.h"

namespace ambient {

namespace detail {
template <class T>
concept HasToString = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};
}  // namespace detail

// The text form of a key in failure messages. An enumeration key is named by its registered value
// name (AMBIENT_ENUM) or a `ToString(value)` beside it; otherwise anything fmt can print is
// printed, and a bare enumeration falls back to its number.
template <class T>
std::string StateKeyText(const T& key) {
    if constexpr (ReflectedEnum<T>) {
        if (const std::string* name = DescribeEnum(TypeTag<T>{}).FindName(static_cast<std::int64_t>(key)))
            return *name;
        return fmt::format("{}", static_cast<std::int64_t>(key));
    } else if constexpr (detail::HasToString<T>)
        return std::string(ToString(key));
    else if constexpr (fmt::is_formattable<T>::value)
        return fmt::format("{}", key);
    else if constexpr (std::is_enum_v<T>)
        return fmt::format("{}", static_cast<std::underlying_type_t<T>>(key));
    else
        return "?";
}

// Keyed state machine. It owns neither the states nor their lifetimes: the registering component
// creates the states and keeps them alive for as long as the machine lives.
template <class T>
class StateMachine {
public:
    virtual ~StateMachine() = default;

    void AddState(T state, IState* stateObject) {
        if (_stateDictionary.contains(state))
            throw InvalidOperationException("State " + StateKeyText(state) +
                                            " already exists in the state machine");
        _stateDictionary.emplace(std::move(state), stateObject);
    }

    // No check for re-entry: setting the current state again runs its Exit and then its Enter.
    void SetState(T state) {
        if (_currentState) _currentState->Exit();
        _currentKey = state;
        auto it = _stateDictionary.find(state);
        if (it == _stateDictionary.end()) throw KeyNotFoundException(StateKeyText(state));
        _currentState = it->second;
        _currentState->Enter();
    }

    void Tick() {
        if (_currentState) _currentState->Tick();
    }

    // The default value of T until the first SetState.
    const T& CurrentState() const { return _currentKey; }

protected:
    std::map<T, IState*> _stateDictionary;
    IState* _currentState = nullptr;

private:
    T _currentKey{};
};

}  // namespace ambient
