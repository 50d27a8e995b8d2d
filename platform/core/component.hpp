#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"

namespace platform {

class Animator;
class GameObject;
class Transform;
class World;
class SceneReader;
struct Time;

// Which hooks a component type overrides; the World calls only those.
enum ComponentHook : unsigned {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookAnimatorMove = 1u << 3,
};

// Behaviour attached to a GameObject. The World calls its hooks in the fixed frame order:
// physics steps (fixedUpdate), update, animation (onAnimatorMove), lateUpdate.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Hooks. awake runs when the component is created (or its object first becomes active),
    // start just before its first update.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onAnimatorMove() {}
    // Asked of an onAnimatorMove handler on a worker thread, beside other objects', once
    // its object's animator has evaluated this frame's step ahead (with many animators on
    // many threads): it may work out what its onAnimatorMove will need from that
    // evaluation into buffers of its own, reading the scene and writing nothing else.
    // onAnimatorMove, in its turn, uses only what still answers its own question.
    virtual void prepareAnimatorMove(const Animator& /*evaluatedAhead*/) {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Settings from a scene or template file, by the field names the component declares.
    virtual void deserialize(const nlohmann::json& /*settings*/, SceneReader& /*reader*/) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Kept with the component (the frame loop asks it of every component it visits), so the
    // answer costs no visit to the object.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    // Destroyed at the end of the frame; lookups no longer see it.
    bool destroyQueued() const { return destroyQueued_; }

    GameObject& gameObject() const { return *gameObject_; }
    // False only while the component is being built, before it joins its object.
    bool attached() const { return gameObject_ != nullptr; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    template <class T>
    T* getComponent() const;
    template <class T, class... Args>
    T& addComponent(Args&&... args);

    // Timed routines run on this component; destroying it (or deactivating its object)
    // ends them.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Calls by name after a delay (game time), once or repeatedly.
    void invoke(const std::string& name, float delay);
    void invokeRepeating(const std::string& name, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;
    // Calls an operation registered under name at once; false when there is none. A scene
    // binding (a button) may pass one argument; operations that take none ignore it.
    bool callByName(const std::string& name);
    bool callByName(const std::string& name, const nlohmann::json& argument);
    bool hasOperation(const std::string& name) const;

    unsigned hooks() const { return hooks_; }

protected:
    // Names this component can be invoked by (and scene buttons bound to).
    void registerOperation(std::string name, std::function<void()> operation);
    void registerOperation(std::string name, std::function<void(const nlohmann::json&)> operation);

private:
    friend class GameObject;
    friend class World;

    void refreshActiveAndEnabled();

    // The frame loop reads these of every component it visits: they come first, in the
    // cache line of the virtual table's pointer it calls through.
    GameObject* gameObject_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    // enabled_ and the object active in hierarchy; set again whenever either changes.
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable delivered and not yet matched by onDisable
    bool destroyQueued_ = false;
    std::map<std::string, std::function<void(const nlohmann::json&)>, std::less<>> operations_;
    std::size_t slot_ = 0;  // index in the World's component list
    std::array<std::size_t, 3> hookSlots_{};  // index in each frame-loop hook list it is on
};

// The class that declares the hook's no-argument form; deduction picks it out of an overload
// set, so a component may overload a hook name (Animator::update(float)) without breaking this.
template <class C>
constexpr bool declaredByComponent(void (C::*)()) {
    return std::is_same_v<C, Component>;
}

// Hook mask of a component type: a hook counts when T or a base between T and Component
// declares it.
template <class T>
constexpr unsigned hooksOf() {
    unsigned m = 0;
    if (!declaredByComponent(&T::update)) m |= HookUpdate;
    if (!declaredByComponent(&T::fixedUpdate)) m |= HookFixedUpdate;
    if (!declaredByComponent(&T::lateUpdate)) m |= HookLateUpdate;
    if (!declaredByComponent(&T::onAnimatorMove)) m |= HookAnimatorMove;
    return m;
}

}  // namespace platform
