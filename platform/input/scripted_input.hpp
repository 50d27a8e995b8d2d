#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/input_provider.hpp"

namespace platform {

// Input played from a script, for headless runs and tests. Each change takes effect from a
// frame on (World::time().frameCount; the first frame is 1), or from the next frame sampled
// when no frame is given. Changes for the same frame apply in the order they were made.
class ScriptedInput : public InputProvider {
public:
    static constexpr int kNextFrame = -1;

    void setAxis(std::string name, float value, int frame = kNextFrame);
    void press(std::string button, int frame = kNextFrame);
    void release(std::string button, int frame = kNextFrame);
    // Held during one frame only.
    void tap(std::string button, int frame = kNextFrame);
    void pressKey(KeyCode key, int frame = kNextFrame);
    void releaseKey(KeyCode key, int frame = kNextFrame);
    void setMousePosition(const Vector3& position, int frame = kNextFrame);
    void pressMouse(int button, int frame = kNextFrame);
    void releaseMouse(int button, int frame = kNextFrame);

    InputState sample(int frame) override;
    int lastSampledFrame() const { return lastSampled_; }
    std::size_t pendingCount() const { return pending_.size(); }

    // A script file: {"events": [{"frame": 10, "button": "Jump", "down": true},
    //   {"frame": 1, "axis": "Horizontal", "value": 1}, {"frame": 30, "key": "LeftControl",
    //   "down": true}, {"frame": 5, "mouseButton": 0, "down": true},
    //   {"frame": 5, "mousePosition": [100, 200, 0]}]}
    // Bad events are logged with the source and their index and left out; text that is not
    // a script gives null.
    static std::shared_ptr<ScriptedInput> parse(const std::string& text, const std::string& source);

private:
    struct Axis {
        std::string name;
        float value;
    };
    struct Button {
        std::string name;
        bool down;
    };
    struct Key {
        KeyCode key;
        bool down;
    };
    struct Mouse {
        int button;
        bool down;
    };
    struct MouseMove {
        Vector3 position;
    };
    using Change = std::variant<Axis, Button, Key, Mouse, MouseMove>;
    struct Event {
        int frame;
        Change change;
    };

    void schedule(int frame, Change change);
    void apply(const Change& change);

    std::vector<Event> pending_;  // by frame, then in the order given
    InputState state_;
    int lastSampled_ = 0;
};

}  // namespace platform
