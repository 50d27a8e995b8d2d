/*
 * Answers input queries from two whole snapshots kept in one function-local static, the current
 * frame's and the one before it. beginFrame is to run once per frame: it shifts current into
 * previous, and a press or release is a difference between the two. Named axes and buttons are
 * first checked against fixed tables, so a name outside them reads as released even when the
 * snapshot holds it. Nothing here locks, so calls belong on one thread.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/debug.hpp"

namespace platform {

namespace {

constexpr std::array<std::string_view, 5> kAxes{"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                                "Mouse ScrollWheel"};
constexpr std::array<std::string_view, 6> kButtons{"Jump",  "Fire1",  "Fire2",
                                                   "Fire3", "Submit", "Cancel"};

// Guards the casts to size_t below, where -1 would become a huge bit index.
bool validMouseButton(int button) { return button >= 0 && button < InputState::kMouseButtons; }

}  // namespace

struct Input::State {
    InputState current;
    InputState previous;
    // Outlives single frames, so an unknown name polled each frame is logged once and not once per
    // frame.
    std::set<std::string, std::less<>> reported;  // unknown names already logged
};

Input::State& Input::state() {
    static State s;
    return s;
}

bool Input::knownAxis(std::string_view name) {
    if (std::find(kAxes.begin(), kAxes.end(), name) != kAxes.end()) return true;
    // The prefix keeps the two kinds apart in the shared set: one unknown name asked for as an
    // axis and as a button is logged for each.
    if (state().reported.insert(std::string("axis:").append(name)).second)
        Debug::logError("Input axis \"" + std::string(name) + "\" is not set up");
    return false;
}

bool Input::knownButton(std::string_view name) {
    if (std::find(kButtons.begin(), kButtons.end(), name) != kButtons.end()) return true;
    if (state().reported.insert(std::string("button:").append(name)).second)
        Debug::logError("Input button \"" + std::string(name) + "\" is not set up");
    return false;
}

float Input::getAxis(std::string_view name) {
    if (!knownAxis(name)) return 0.0f;
    const auto& axes = state().current.axes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

bool Input::getButton(std::string_view name) {
    return knownButton(name) && state().current.buttons.count(name) > 0;
}

// Held in frames 5 and 6, a button gives true in 5 and false in 6. A release and new press between
// two samples go unseen.
bool Input::getButtonDown(std::string_view name) {
    return knownButton(name) && state().current.buttons.count(name) > 0 &&
           state().previous.buttons.count(name) == 0;
}

bool Input::getButtonUp(std::string_view name) {
    return knownButton(name) && state().current.buttons.count(name) == 0 &&
           state().previous.buttons.count(name) > 0;
}

bool Input::getKey(KeyCode key) {
    // Count is one past the last bit of keys, and bitset::test throws on such an index.
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    return state().current.keys.test(static_cast<std::size_t>(key));
}

bool Input::getKeyDown(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    const auto i = static_cast<std::size_t>(key);
    return state().current.keys.test(i) && !state().previous.keys.test(i);
}

bool Input::getKeyUp(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return false;
    const auto i = static_cast<std::size_t>(key);
    return !state().current.keys.test(i) && state().previous.keys.test(i);
}

Vector3 Input::mousePosition() { return state().current.mousePosition; }

bool Input::getMouseButton(int button) {
    return validMouseButton(button) &&
           state().current.mouseButtons.test(static_cast<std::size_t>(button));
}

bool Input::getMouseButtonDown(int button) {
    if (!validMouseButton(button)) return false;
    const auto i = static_cast<std::size_t>(button);
    return state().current.mouseButtons.test(i) && !state().previous.mouseButtons.test(i);
}

bool Input::getMouseButtonUp(int button) {
    if (!validMouseButton(button)) return false;
    const auto i = static_cast<std::size_t>(button);
    return !state().current.mouseButtons.test(i) && state().previous.mouseButtons.test(i);
}

bool Input::anyKey() {
    const auto& s = state().current;
    return s.keys.any() || !s.buttons.empty() || s.mouseButtons.any();
}

void Input::beginFrame(InputState next) {
    State& s = state();
    // previous has to take current before next overwrites it, or the reference for down and up is
    // lost.
    s.previous = std::move(s.current);
    s.current = std::move(next);
}

void Input::clear() {
    // Both snapshots are emptied: with current alone, each held key would read as released in this
    // frame.
    state().current = {};
    state().previous = {};
}

void Input::resetClassWide() {
    clear();
    state().reported.clear();
}

}  // namespace platform
