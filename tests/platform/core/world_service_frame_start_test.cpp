/*
 * Checks that a service's beginFrame runs before the physics and updates of each frame, and that
 * the clock has already moved on by then. A service and a component write to one shared trace,
 * whose order is compared over two frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

using namespace platform;

namespace {

std::vector<std::string> trace;

class Recorder : public WorldService {
public:
    explicit Recorder(World& w) : WorldService(w) {}
    void beginFrame(float dt) override {
        // Writes the frame number and then 1 if dt is above zero, so "begin 2 1" means the second
        // frame with time passing.
        trace.push_back("begin " + std::to_string(world().time().frameCount) + " " +
                        std::to_string(dt > 0.0f));
    }
    void physicsStep(float) override { trace.push_back("physics"); }
};

class Stepper : public Component {
public:
    void fixedUpdate() override { trace.push_back("fixedUpdate"); }
    void update() override { trace.push_back("update"); }
};

}  // namespace

TEST(WorldServiceFrameStart, ComesFirstInEveryFrameWithTheNewClock) {
    resetClassWideState();
    trace.clear();
    World world;
    world.service<Recorder>();
    world.createGameObject("Stepper").addComponent<Stepper>();
    world.setFrameStep(0.02f);  // one physics step a frame
    world.runFrames(2);
    const std::vector<std::string> expected{"begin 1 1",   "fixedUpdate", "physics", "update",
                                            "begin 2 1",   "fixedUpdate", "physics", "update"};
    EXPECT_EQ(trace, expected);
}
