#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_hash.hpp"
#include "platform/anim/animator_state_info.hpp"
#include "platform/anim/runtime_animator_controller.hpp"
#include "platform/anim/state_behaviour.hpp"
#include "platform/core/component.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

// Headless, every body counts as visible, so the culling modes change nothing yet; the
// setting is kept for a front end that knows what the cameras see.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
// Normal: game time, in the frame's animation step. AnimatePhysics: each physics step.
// UnscaledTime: real frame time, whatever the time scale.
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

// Runs a controller on its object: parameters, one state machine per layer, cross-fades,
// state behaviours, and root motion from the base layer's clips. The AnimationSystem steps
// it in the frame's animation step; onAnimatorMove on the object takes over applying the
// root motion, else it moves the transform when applyRootMotion is on.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // The frame hook stays Component's; update(float) below evaluates on demand.
    using Component::update;

    void awake() override;
    void onDestroy() override;
    // "controller": resource path of a controller asset, "applyRootMotion", "speed".
    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

    // --- controller -----------------------------------------------------------------------
    const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    // A different controller starts afresh: parameters at their defaults, every layer in its
    // default state, new state behaviours. Null leaves the animator without one.
    void setRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> controller);

    // --- parameters -----------------------------------------------------------------------
    static int stringToHash(std::string_view name) { return animatorHash(name); }
    bool hasParameter(std::string_view name) const { return hasParameter(stringToHash(name)); }
    bool hasParameter(int id) const { return parameterIndex(id) >= 0; }
    // The controller's parameters with their defaults (empty without a controller).
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value, name); }
    void setBool(int id, bool value) { setBool(id, value, {}); }
    bool getBool(std::string_view name) const { return getBool(stringToHash(name), name); }
    bool getBool(int id) const { return getBool(id, {}); }
    void setInteger(std::string_view name, int value) {
        setInteger(stringToHash(name), value, name);
    }
    void setInteger(int id, int value) { setInteger(id, value, {}); }
    int getInteger(std::string_view name) const { return getInteger(stringToHash(name), name); }
    int getInteger(int id) const { return getInteger(id, {}); }
    void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value, name); }
    void setFloat(int id, float value) { setFloat(id, value, {}); }
    float getFloat(std::string_view name) const { return getFloat(stringToHash(name), name); }
    float getFloat(int id) const { return getFloat(id, {}); }
    // A trigger stays set until a transition whose conditions it is in fires.
    void setTrigger(std::string_view name) { setTriggerValue(stringToHash(name), true, name); }
    void setTrigger(int id) { setTriggerValue(id, true, {}); }
    void resetTrigger(std::string_view name) { setTriggerValue(stringToHash(name), false, name); }
    void resetTrigger(int id) { setTriggerValue(id, false, {}); }

    // --- layers and states ----------------------------------------------------------------
    int layerCount() const;
    int getLayerIndex(std::string_view name) const;  // -1 when there is none
    std::string getLayerName(int layer) const;
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    // The destination of the layer's transition; an empty record when there is none.
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    bool isInTransition(int layer) const;

    // Jumps to a state (by name, full path or identifier) at the next evaluation. Layer -1:
    // the first layer that has the state.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void play(int stateId, int layer = -1, float normalizedTime = 0.0f);
    // Fades into a state at the next evaluation, over a fraction of the current state's
    // length. A fade to the state already playing, or already being faded to, is ignored.
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void crossFade(int stateId, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // The same over a duration in seconds, starting the state at an offset in seconds.
    void crossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void crossFadeInFixedTime(int stateId, float seconds, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    // --- playback -------------------------------------------------------------------------
    float speed() const { return speed_; }
    void setSpeed(float speed) {
        speed_ = speed;
        changed();
    }
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool on) { applyRootMotion_ = on; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void setCullingMode(AnimatorCullingMode mode) { cullingMode_ = mode; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Back to the initial state: parameters at their defaults, every layer in its default
    // state at time 0, no transition. States are not left through a transition, so their
    // behaviours are not told.
    void rebind();
    // Evaluates the controller over deltaTime seconds (scaled by speed): pending plays and
    // fades, state times, transitions, and the root motion below. update(0) applies what was
    // asked without advancing time. It does not move the body.
    void update(float deltaTime);
    // Moves the transform by the last evaluation's root motion.
    void applyBuiltinRootMotion();

    // --- evaluation ahead (the AnimationSystem, on its threads) ----------------------------
    // Evaluates over deltaTime as update() would, into a buffer of the animator's own:
    // nothing anyone can see changes, so every animator may do this at once. False when the
    // evaluation would call a state behaviour: such an evaluation is left to update().
    bool evaluateAhead(float deltaTime);
    // Takes the evaluation made ahead as if update(deltaTime) ran now, when nothing it read
    // has changed since (parameters, states, requests, speed, controller, the body's pose,
    // deltaTime). False: nothing is taken and update() must evaluate.
    bool takeEvaluatedAhead(float deltaTime);
    // Drops an evaluation made ahead that is not to be taken.
    void forgetEvaluatedAhead() { ahead_.ready = false; }
    // Where the evaluation made ahead takes the body, while it waits to be taken.
    std::optional<Vector3> rootPositionAhead() const {
        return ahead_.ready ? std::optional<Vector3>(ahead_.rootPosition) : std::nullopt;
    }

    // --- root motion of the last evaluation -----------------------------------------------
    const Vector3& deltaPosition() const { return deltaPosition_; }
    const Quaternion& deltaRotation() const { return deltaRotation_; }
    // Where root motion takes the body: its pose at the evaluation moved by the deltas.
    const Vector3& rootPosition() const { return rootPosition_; }
    const Quaternion& rootRotation() const { return rootRotation_; }
    // With no target matching, the target is the root motion's end pose.
    const Vector3& targetPosition() const { return rootPosition_; }
    const Quaternion& targetRotation() const { return rootRotation_; }

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Jump {
        int state = -1;
        bool fade = false;
        float duration = 0.0f;  // fades: seconds, or a fraction of the source's length
        bool fixedDuration = false;
        float offset = 0.0f;  // normalised time, or seconds with fixedDuration
    };
    struct LayerRun {
        int state = 0;
        float time = 0.0f;  // normalised
        int next = -1;      // destination of a transition, or -1
        float nextTime = 0.0f;
        float duration = 0.0f;  // seconds of animation time
        float elapsed = 0.0f;
        bool entered = false;  // the current state's behaviours were told it was entered
        std::optional<Jump> pending;
    };
    // A state as it plays now (a blend tree depends on its parameters).
    struct Sample {
        float length = 1.0f;
        bool loop = false;
        float sideways = 0.0f;
        float forward = 0.0f;
        float turnRate = 0.0f;
    };
    // Root displacement over one evaluation, in body space and degrees.
    struct Motion {
        float sideways = 0.0f;
        float forward = 0.0f;
        float turn = 0.0f;
    };

    const AnimatorController* asset() const;
    int parameterIndex(int id) const;
    // The slot for a write or read of one of the wanted kinds; null (warned once) otherwise.
    ParameterValue* slot(int id, std::string_view name, AnimatorControllerParameterType kind) const;
    void warnOnce(int id, std::string_view name, const char* problem) const;
    void setBool(int id, bool value, std::string_view name);
    bool getBool(int id, std::string_view name) const;
    void setInteger(int id, int value, std::string_view name);
    int getInteger(int id, std::string_view name) const;
    void setFloat(int id, float value, std::string_view name);
    float getFloat(int id, std::string_view name) const;
    void setTriggerValue(int id, bool value, std::string_view name);

    void build();
    void instantiateBehaviours();
    bool findState(int stateId, int& layer, int& state) const;
    void request(int stateId, std::string_view name, int layer, const Jump& jump);

    // What update() does once the running controller is kept alive.
    void evaluate(float deltaTime);
    void changed() { ++changes_; }
    void evaluateLayer(int layer, float dt, unsigned generation);
    bool applyJump(int layer, unsigned generation);
    bool tryTransitions(int layer, float previousTime, unsigned generation);
    bool conditionsHold(const AnimatorStateTransition& t) const;
    void consumeTriggers(const AnimatorStateTransition& t);
    bool startTransition(int layer, int destination, float seconds, float offset,
                         unsigned generation);
    bool finishTransition(int layer, unsigned generation);
    bool notify(int layer, int state, float time, bool enter, unsigned generation);

    Sample sample(const AnimatorState& state) const;
    AnimatorStateInfo info(int layer, int state, float time) const;
    static Motion motionOf(const Sample& s, float previousTime, float time);
    void resetRootMotion();
    void finishRootMotion(const Motion& motion);

    std::shared_ptr<const RuntimeAnimatorController> controller_;
    mutable std::vector<ParameterValue> values_;
    std::vector<LayerRun> runs_;
    // Layer, then state, then the state's behaviours.
    using Behaviours = std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>>;
    Behaviours behaviours_;
    std::vector<Behaviours> retired_;  // replaced during an evaluation; freed after it
    unsigned generation_ = 0;          // changes whenever the running controller is reset
    bool evaluating_ = false;
    mutable std::vector<float> weights_;  // scratch for blend trees
    mutable std::vector<int> warned_;     // parameter identifiers already warned about

    // An evaluation made ahead, with the inputs it read that callbacks may change.
    struct Ahead {
        bool ready = false;
        unsigned changes = 0;
        unsigned controllerRevision = 0;
        float deltaTime = 0.0f;
        Vector3 bodyPosition;
        Quaternion bodyRotation;
        std::vector<LayerRun> runs;
        std::vector<ParameterValue> values;
        Vector3 deltaPosition;
        Quaternion deltaRotation;
        Vector3 rootPosition;
        Quaternion rootRotation;
    };
    Ahead ahead_;
    // Counts the changes of what an evaluation reads, the body's pose aside.
    unsigned changes_ = 0;
    bool evaluatingAhead_ = false;
    bool aheadNeedsBehaviours_ = false;  // the evaluation ahead reached a state behaviour

    float speed_ = 1.0f;
    bool applyRootMotion_ = false;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
    Vector3 rootPosition_;
    Quaternion rootRotation_;
};

}  // namespace platform
