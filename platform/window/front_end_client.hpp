#pragma once

#include "platform/core/vector3.hpp"
#include "platform/input/key_code.hpp"

namespace platform {

// A program's say in a window front end's frame: how far the world moves, what is drawn
// over the scene, and the keys and mouse the interface did not take. Every hook has a
// default that keeps the front end's own behaviour (one world frame per drawn frame).
class FrontEndClient {
  public:
    virtual ~FrontEndClient() = default;

    // World frames to step before this frame is drawn (0: the world stands still).
    virtual int stepsThisFrame() { return 1; }
    // After each of those world frames.
    virtual void afterStep() {}
    // Extra Dear ImGui drawing over the scene and the world's interface; screen units are
    // pixels, origin bottom-left.
    virtual void drawInterface(const Vector2& /*screenSize*/) {}

    // A key went down (repeats excluded) while no ImGui window wanted the keyboard.
    virtual void keyPressed(KeyCode /*key*/) {}
    // A left click (press and release without moving far) on the scene, off any button and
    // ImGui window; point in pixels from the bottom-left.
    virtual void sceneClicked(const Vector2& /*point*/) {}
    // The mouse moved with a button held (0 left, 1 right, 2 middle) after a press on the
    // scene; delta in pixels, y up.
    virtual void sceneDragged(int /*button*/, const Vector2& /*delta*/) {}
    // The wheel turned over the scene: positive away from the user.
    virtual void sceneWheel(float /*steps*/) {}
};

}  // namespace platform
