#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace ambient {

// The development keys. Names are the enumerators' own ("Space", "UpArrow", "A", "Alpha1"), the
// form host scripts use.
enum class KeyCode : std::uint8_t {
    None,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count
};

std::string_view KeyCodeName(KeyCode key);
// None for a name that is no key (names are case-sensitive, as the enumerators are).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace ambient
