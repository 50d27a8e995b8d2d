/*
 * Plays back timed input changes. The setters and parse turn each change into an event in
 * pending_, a list sorted by frame; sample applies the events that have come due to state_, drops
 * them and returns a copy. state_ carries over from sample to sample, so a pressed button stays
 * held until a release event comes due. Applied changes are not undone, so frames are to be
 * sampled in rising order.
 */
#include "platform/input/scripted_input.hpp"

#include <limits>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"

namespace platform {

namespace {

// Joins several lambdas into one visitor, so std::visit picks the overload by the type held, and a
// Change type without a lambda fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets the template arguments be deduced from the lambdas, whose types cannot be written out.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

void ScriptedInput::schedule(int frame, Change change) {
    // Resolved at once against the last sample: after sampling frame 7 it becomes 8, and before
    // any sample it becomes 1.
    if (frame == kNextFrame) frame = lastSampled_ + 1;
    // upper_bound lands behind events of the same frame, which keeps them in the order made. A
    // frame that was already sampled sorts towards the front and takes effect at the next sample.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), frame,
                               [](int f, const Event& e) { return f < e.frame; });
    pending_.insert(at, Event{frame, std::move(change)});
}

void ScriptedInput::setAxis(std::string name, float value, int frame) {
    schedule(frame, Axis{std::move(name), value});
}
void ScriptedInput::press(std::string button, int frame) {
    schedule(frame, Button{std::move(button), true});
}
void ScriptedInput::release(std::string button, int frame) {
    schedule(frame, Button{std::move(button), false});
}
void ScriptedInput::tap(std::string button, int frame) {
    // Resolved here because the release is counted from it: left at -1, the release would get
    // frame 0, apply ahead of the press and leave the button held.
    if (frame == kNextFrame) frame = lastSampled_ + 1;
    press(button, frame);
    release(std::move(button), frame + 1);
}
void ScriptedInput::pressKey(KeyCode key, int frame) { schedule(frame, Key{key, true}); }
void ScriptedInput::releaseKey(KeyCode key, int frame) { schedule(frame, Key{key, false}); }
void ScriptedInput::setMousePosition(const Vector3& position, int frame) {
    schedule(frame, MouseMove{position});
}
void ScriptedInput::pressMouse(int button, int frame) { schedule(frame, Mouse{button, true}); }
void ScriptedInput::releaseMouse(int button, int frame) { schedule(frame, Mouse{button, false}); }

void ScriptedInput::apply(const Change& change) {
    std::visit(Overloaded{
                   [this](const Axis& a) { state_.axes[a.name] = a.value; },
                   [this](const Button& b) {
                       if (b.down)
                           state_.buttons.insert(b.name);
                       else
                           state_.buttons.erase(b.name);
                   },
                   [this](const Key& k) {
                       // Count lies past the end of the bitset, where set would throw.
                       if (k.key != KeyCode::None && k.key != KeyCode::Count)
                           state_.keys.set(static_cast<std::size_t>(k.key), k.down);
                   },
                   [this](const Mouse& m) {
                       // pressMouse and releaseMouse pass their argument on unchecked, so a button
                       // out of range is dropped here without a message.
                       if (m.button >= 0 && m.button < InputState::kMouseButtons)
                           state_.mouseButtons.set(static_cast<std::size_t>(m.button), m.down);
                   },
                   [this](const MouseMove& m) { state_.mousePosition = m.position; },
               },
               change);
}

InputState ScriptedInput::sample(int frame) {
    // Frames that were passed over are caught up: sampling 3 and then 10 applies the events of 4
    // to 10 in order.
    auto due = std::find_if(pending_.begin(), pending_.end(),
                            [frame](const Event& e) { return e.frame > frame; });
    for (auto it = pending_.begin(); it != due; ++it) apply(it->change);
    pending_.erase(pending_.begin(), due);
    lastSampled_ = frame;
    return state_;
}

std::shared_ptr<ScriptedInput> ScriptedInput::parse(const std::string& text,
                                                    const std::string& source) {
    std::string problem;
    auto parsed = parseJson(text, source, problem);
    if (!parsed) {
        Debug::logError(problem);
        return nullptr;
    }
    nlohmann::json j = std::move(*parsed);
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        Debug::logError(source + ": an input script must be an object with a list \"events\"");
        return nullptr;
    }
    auto script = std::make_shared<ScriptedInput>();
    const auto& events = j["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        const std::string where = source + ": event " + std::to_string(i) + " ";
        // A missing "value" or a name that is not a string throws. Catching inside the loop loses
        // that one event and lets the rest load.
        try {
            std::string why;
            if (!e.is_object() || !e.contains("frame") ||
                !numberAs<int>(e["frame"], 0, std::numeric_limits<int>::max(), why)) {
                Debug::logError(where +
                                "needs a \"frame\" (a whole number, 0 or more): " + e.dump());
                continue;
            }
            const int frame = e["frame"].get<int>();
            // Left out, "down" means a press; a release needs an explicit false.
            const bool down = e.value("down", true);
            // The first field found decides: an event with both "axis" and "button" sets the axis
            // and ignores the button.
            if (e.contains("axis")) {
                auto value = numberAs<float>(e.at("value"), -std::numeric_limits<float>::max(),
                                           std::numeric_limits<float>::max(), why);
                if (!value) {
                    Debug::logError(where + "\"value\" " + why);
                    continue;
                }
                script->setAxis(e["axis"].get<std::string>(), *value, frame);
            } else if (e.contains("button")) {
                script->schedule(frame, Button{e["button"].get<std::string>(), down});
            } else if (e.contains("key")) {
                const auto name = e["key"].get<std::string>();
                auto key = keyCodeFromName(name);
                if (!key) {
                    Debug::logError(where + "names no known key: \"" + name + "\"");
                    continue;
                }
                script->schedule(frame, Key{*key, down});
            } else if (e.contains("mouseButton")) {
                const int button =
                    numberAs<int>(e["mouseButton"], 0, InputState::kMouseButtons - 1, why).value_or(-1);
                if (button < 0 || button >= InputState::kMouseButtons) {
                    Debug::logError(where + "names no mouse button: " + std::to_string(button));
                    continue;
                }
                script->schedule(frame, Mouse{button, down});
            } else if (e.contains("mousePosition")) {
                script->setMousePosition(e["mousePosition"].get<Vector3>(), frame);
            } else {
                Debug::logError(
                    where +
                    "says nothing to do (axis, button, key, mouseButton or mousePosition): " +
                    e.dump());
            }
        } catch (const nlohmann::json::exception& ex) {
            Debug::logError(where + "has a value of the wrong type: " + e.dump() + " (" +
                            ex.what() + ")");
        }
    }
    return script;
}

}  // namespace platform
