/*
 * Maps key codes to names and back through one table indexed by the enum's value, so the table
 * must list its names in the order of KeyCode.
 */
#include "platform/input/key_code.hpp"

#include <iterator>

namespace platform {

namespace {

constexpr std::string_view kNames[] = {
    "None",       "Backspace",   "Tab",
    "Return",     "Escape",      "Space",
    "Delete",     "UpArrow",     "DownArrow",
    "RightArrow", "LeftArrow",   "Alpha0",
    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4",     "Alpha5",      "Alpha6",
    "Alpha7",     "Alpha8",      "Alpha9",
    "A",          "B",           "C",
    "D",          "E",           "F",
    "G",          "H",           "I",
    "J",          "K",           "L",
    "M",          "N",           "O",
    "P",          "Q",           "R",
    "S",          "T",           "U",
    "V",          "W",           "X",
    "Y",          "Z",           "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",    "F1",
    "F2",         "F3",          "F4",
    "F5",         "F6",          "F7",
    "F8",         "F9",          "F10",
    "F11",        "F12",
};
// Stops the build on a missing or extra name, but cannot notice two names that changed places.
static_assert(std::size(kNames) == static_cast<std::size_t>(KeyCode::Count));

}  // namespace

// The match is exact: "Space" gives code 5, "space" gives nullopt. "None" is found too and gives
// KeyCode::None.
std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

// Count gives an empty string, and so does a negative value, which turns into a large index.
std::string keyCodeName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kNames) ? std::string(kNames[i]) : std::string();
}

}  // namespace platform
