#pragma once

namespace platform {

class World;
class GameObject;

// An engine service that takes part in the frame loop (physics, navigation, animation,
// tweening, a renderer...). The World calls its phases in the fixed frame order, services
// in the order they were first asked for.
class WorldService {
public:
    explicit WorldService(World& world) : world_(world) {}
    WorldService(const WorldService&) = delete;
    WorldService& operator=(const WorldService&) = delete;
    virtual ~WorldService() = default;

    virtual void beginFrame(float /*deltaTime*/) {}        // first of the frame (input sampling)
    virtual void beforeFixedUpdate(float /*fixedDeltaTime*/) {}  // just before the components' fixedUpdate
    virtual void physicsStep(float /*fixedDeltaTime*/) {}  // after the components' fixedUpdate
    virtual void beforeRoutines(float /*deltaTime*/) {}    // after update, just before the routines
    virtual void afterUpdate(float /*deltaTime*/) {}       // after update and routines
    virtual void animate(float /*deltaTime*/) {}           // the animation and root-motion step
    virtual void beforeLateUpdate(float /*deltaTime*/) {}  // after animate, just before lateUpdate
    virtual void afterLateUpdate(float /*deltaTime*/) {}   // after lateUpdate
    virtual void endOfFrame() {}                           // after end-of-frame routines
    virtual void sceneLoaded() {}                          // a scene's objects were created and awoken

    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace platform
