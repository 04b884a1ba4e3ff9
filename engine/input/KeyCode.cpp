#include "engine/input/KeyCode.h"

#include <array>

namespace ambient {

namespace {
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> NAMES = {
    "None",      "Space",     "Return",     "Escape",    "Tab",        "Backspace",   "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "A",         "B",         "C",          "D",         "E",          "F",           "G",
    "H",         "I",         "J",          "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",         "S",          "T",           "U",
    "V",         "W",         "X",          "Y",         "Z",          "Alpha0",      "Alpha1",
    "Alpha2",    "Alpha3",    "Alpha4",     "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9"};
// A key added to the enumeration without a name here would leave the last entry empty.
static_assert(NAMES.back() == "Alpha9");
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < NAMES.size() ? NAMES[i] : std::string_view();
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // "None" is the absence of a key, not something a host can press.
    for (size_t i = 1; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace ambient
