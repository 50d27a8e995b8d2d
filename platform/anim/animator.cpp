/*
 * Plays a controller's layered state machines for one game object and works out how far its root
 * moves in each step. AnimationSystem either calls update, or calls evaluateAhead on any thread
 * and then takeEvaluatedAhead in animator order; both run the same evaluation. Parameter setters
 * and play or crossFade calls only store values and pending jumps, which the next evaluation reads
 * layer by layer. State behaviours called on the way may replace the controller or rebind, so
 * generation_ is compared after such calls and the evaluation stops when it has moved on. The
 * resulting root motion stays in the delta and root members until someone applies it.
 */
#include "platform/anim/animator.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/anim/animation_system.hpp"
#include "platform/anim/state_behaviour_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/same_bits.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace platform {

namespace {

using ParamType = AnimatorControllerParameterType;

// Static, so that parameters() has something to return a reference to while there is no
// controller.
const std::vector<AnimatorControllerParameter>& noParameters() {
    static const std::vector<AnimatorControllerParameter> none;
    return none;
}

// Calls made with an id alone pass an empty name, so the message falls back to the number.
std::string describe(int id, std::string_view name) {
    if (name.empty()) return "with identifier " + std::to_string(id);
    // Appended rather than added: GCC 12 at -O3 warns falsely on "\"" + std::string.
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted.append(1, '"').append(name).append(1, '"');
    return quoted;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::awake() { world().service<AnimationSystem>().add(*this); }

// Leaving the system here keeps its list of raw pointers free of destroyed animators. With no
// animation system in the world there is nothing to leave.
void Animator::onDestroy() {
    if (auto* system = world().findService<AnimationSystem>()) system->remove(*this);
}

void Animator::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    std::string path;
    // A controller that fails to load is reported against the scene, and the animator keeps
    // whatever it had. A loaded one is built at once, so its parameters already hold their
    // defaults when this returns.
    if (reader.read(settings, "controller", path)) {
        auto loaded = Resources::load<AnimatorController>(path);
        if (!loaded)
            reader.error("controller",
                         "names a controller that cannot be loaded: \"" + path + "\"");
        else
            setRuntimeAnimatorController(loaded);
    }
    reader.read(settings, "applyRootMotion", applyRootMotion_);
    reader.read(settings, "speed", speed_);
}

// --- controller ---------------------------------------------------------------------------

const AnimatorController* Animator::asset() const {
    return controller_ ? controller_->controller() : nullptr;
}

void Animator::setRuntimeAnimatorController(
    std::shared_ptr<const RuntimeAnimatorController> controller) {
    // Setting the same controller again is no restart: states, times and parameters carry on.
    if (controller == controller_) return;
    // Null is accepted and leaves the animator without layers or parameters. A controller object
    // that resolves to no asset is refused before anything has changed.
    if (controller && !controller->controller()) {
        Debug::logError("Animator on \"" + gameObject().name() + "\": \"" + controller->name() +
                        "\" has no controller to run; the animator keeps the one it has");
        return;
    }
    // Behaviours may be the caller (a state behaviour swapping controllers): keep them alive
    // until the evaluation that called them is over.
    if (evaluating_) retired_.push_back(std::move(behaviours_));
    // After the move above the lists are valid but unspecified, so they are emptied explicitly.
    // When no evaluation runs, this is where the old behaviours are destroyed.
    behaviours_.clear();
    controller_ = std::move(controller);
    build();
}

void Animator::build() {
    // Tells an evaluation further up the call stack that its layers and states are out of date;
    // notify and evaluate compare this number.
    ++generation_;
    changed();
    // The new controller may declare other parameters, so each id may be warned about afresh.
    warned_.clear();
    values_.clear();
    runs_.clear();
    const AnimatorController* a = asset();
    if (!a) return;
    // Parameters and layers are set up before the behaviours are created. Calling rebind on its
    // own later resets the state machines but keeps the behaviour instances.
    rebind();
    instantiateBehaviours();
}

// Stores the behaviours of all states in one flat list with two index tables. If layer 0 has two
// states with 2 and 0 behaviours and layer 1 has one state with 1, firstState is {0, 2} and starts
// is {0, 2, 2, 3}. Layer 1, state 0 is then entry 2 and owns list[2] up to, but not including,
// list[3].
void Animator::instantiateBehaviours() {
    const AnimatorController& a = *asset();
    Behaviours& b = behaviours_;
    b.clear();
    std::uint32_t states = 0;
    for (std::size_t l = 0; l < a.layers().size(); ++l) {
        b.firstState.push_back(states);
        for (const auto& state : a.layers()[l].states) {
            b.starts.push_back(static_cast<std::uint32_t>(b.list.size()));
            ++states;
            for (const auto& typeName : state.behaviours) {
                // A type that cannot be created adds no entry, so the state's range simply gets
                // shorter and its other behaviours still run.
                if (auto made = StateBehaviourRegistry::create(typeName)) {
                    b.list.push_back(std::move(made));
                } else if (a.firstReportOfMissingBehaviour(typeName)) {
                    Debug::logWarning(a.path() + ": state behaviour \"" + typeName + "\" (on \"" +
                                      state.fullPath +
                                      "\") is not a registered type; its states run without it");
                }
            }
        }
    }
    // One closing entry past the last state, so that of() can read starts[k + 1] for that state
    // too.
    b.starts.push_back(static_cast<std::uint32_t>(b.list.size()));
    // Without any behaviour the index tables are dropped as well; of() tests the list first and
    // never looks into them.
    if (b.list.empty()) {
        b.clear();
    } else {
        b.starts.shrink_to_fit();
        b.firstState.shrink_to_fit();
        b.list.shrink_to_fit();
    }
}

std::span<const std::unique_ptr<StateBehaviour>> Animator::Behaviours::of(int layer,
                                                                          int state) const {
    // The index tables are empty whenever the list is, so this test must come before they are
    // read.
    if (list.empty()) return {};
    const std::size_t k = firstState[static_cast<std::size_t>(layer)] +
                          static_cast<std::size_t>(state);
    return {list.data() + starts[k], list.data() + starts[k + 1]};
}

void Animator::Behaviours::clear() {
    list.clear();
    starts.clear();
    firstState.clear();
}

// Puts parameters back to their defaults and each layer back to its default state, dropping jumps
// that were still pending. The states being left get no onStateExit. Called from a behaviour, it
// ends the running evaluation through generation_.
void Animator::rebind() {
    ++generation_;
    changed();
    const AnimatorController* a = asset();
    values_.assign(a ? a->parameters().size() : 0, ParameterValue{});
    if (a) {
        for (std::size_t i = 0; i < values_.size(); ++i) {
            const auto& p = a->parameters()[i];
            values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
        }
    }
    runs_.assign(a ? a->layers().size() : 0, LayerRun{});
    for (std::size_t l = 0; l < runs_.size(); ++l) runs_[l].state = a->layers()[l].defaultState;
    resetRootMotion();
}

// --- parameters ---------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    const AnimatorController* a = asset();
    return a ? a->parameters() : noParameters();
}

// Gives -1 without a controller, the same value slot() treats as not found.
int Animator::parameterIndex(int id) const {
    const AnimatorController* a = asset();
    return a ? a->parameterIndex(id) : -1;
}

// One warning per id until the next build, whatever the problem: an id already reported as missing
// is not reported again for a wrong type.
void Animator::warnOnce(int id, std::string_view name, const char* problem) const {
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    Debug::logWarning("Animator on \"" + gameObject().name() + "\": parameter " +
                      describe(id, name) + " " + problem);
}

// Common lookup of the getters and setters. The pointer leads into values_, so it must not be kept
// across a rebind or a change of controller. Null means the call has no effect, or that a getter
// returns its zero value.
Animator::ParameterValue* Animator::slot(int id, std::string_view name, ParamType kind) const {
    // Asked once: every get and set of every animator comes through here, every frame.
    const AnimatorController* a = asset();
    const int index = a ? a->parameterIndex(id) : -1;
    if (index < 0) {
        // Without a controller nothing can be set; that is not worth a warning per call.
        if (a) warnOnce(id, name, "does not exist");
        return nullptr;
    }
    const ParamType type = a->parameters()[static_cast<std::size_t>(index)].type;
    // Bools and triggers share the field b and may stand in for each other: getBool on a trigger
    // tells whether it is still waiting to be consumed. Ints and floats are kept apart.
    const bool boolLike = kind == ParamType::Bool || kind == ParamType::Trigger;
    const bool typeBoolLike = type == ParamType::Bool || type == ParamType::Trigger;
    if (type != kind && !(boolLike && typeBoolLike)) {
        warnOnce(id, name, "is of another type");
        return nullptr;
    }
    return &values_[index];
}

void Animator::setBool(int id, bool value, std::string_view name) {
    if (auto* v = slot(id, name, ParamType::Bool)) {
        v->b = value;
        // Counts as a change even when the value is the same, so a result evaluated ahead before
        // this call is thrown away and the step evaluates again.
        changed();
    }
}
bool Animator::getBool(int id, std::string_view name) const {
    const auto* v = slot(id, name, ParamType::Bool);
    return v && v->b;
}
void Animator::setInteger(int id, int value, std::string_view name) {
    if (auto* v = slot(id, name, ParamType::Int)) {
        v->i = value;
        changed();
    }
}
int Animator::getInteger(int id, std::string_view name) const {
    const auto* v = slot(id, name, ParamType::Int);
    return v ? v->i : 0;
}
void Animator::setFloat(int id, float value, std::string_view name) {
    if (auto* v = slot(id, name, ParamType::Float)) {
        v->f = value;
        changed();
    }
}
float Animator::getFloat(int id, std::string_view name) const {
    const auto* v = slot(id, name, ParamType::Float);
    return v ? v->f : 0.0f;
}
// A trigger set here stays set until a transition that names it is taken or it is set to false; it
// does not expire by itself.
void Animator::setTriggerValue(int id, bool value, std::string_view name) {
    if (auto* v = slot(id, name, ParamType::Trigger)) {
        v->b = value;
        changed();
    }
}

// --- layers and states --------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(runs_.size()); }

int Animator::getLayerIndex(std::string_view name) const {
    const AnimatorController* a = asset();
    if (!a) return -1;
    for (std::size_t l = 0; l < a->layers().size(); ++l)
        if (a->layers()[l].name == name) return static_cast<int>(l);
    return -1;
}

std::string Animator::getLayerName(int layer) const {
    const AnimatorController* a = asset();
    // layerCount() is the size of runs_, which rebind gives one entry per layer of the asset, so
    // this bound is valid for the asset's layers too.
    if (!a || layer < 0 || layer >= layerCount()) return {};
    return a->layers()[layer].name;
}

// During a fade this is still the state being left; the destination becomes current only in
// finishTransition. Having no controller is not an error, but a bad layer index is logged.
AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    if (!asset()) return {};
    if (layer < 0 || layer >= layerCount()) {
        Debug::logError("Animator on \"" + gameObject().name() + "\": invalid layer index " +
                        std::to_string(layer));
        return {};
    }
    return info(layer, runs_[layer].state, runs_[layer].time);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    // Also covers a layer index out of range, which here gives an empty result without a log
    // entry.
    if (!isInTransition(layer)) return {};
    return info(layer, runs_[layer].next, runs_[layer].nextTime);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && runs_[layer].next >= 0;
}

// A negative layer searches all layers from 0 up, and the first match wins. The id may be the hash
// of the full path or of the bare name, so a name used in two layers finds the lower one. On
// success layer is overwritten with the layer found; on failure both outputs keep their values.
bool Animator::findState(int stateId, int& layer, int& state) const {
    const AnimatorController* a = asset();
    if (!a) return false;
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? layerCount() - 1 : layer;
    for (int l = first; l <= last && l < layerCount(); ++l) {
        const auto& states = a->layers()[l].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (states[s].fullPathHash == stateId || states[s].nameHash == stateId) {
                layer = l;
                state = static_cast<int>(s);
                return true;
            }
        }
    }
    return false;
}

// Only records the jump; evaluateLayer carries it out at the next evaluation. A negative layer
// passes the check below and means any layer.
void Animator::request(int stateId, std::string_view name, int layer, const Jump& jump) {
    if (!asset()) return;
    if (layer >= layerCount()) {
        Debug::logError("Animator on \"" + gameObject().name() + "\": invalid layer index " +
                        std::to_string(layer));
        return;
    }
    int state = -1;
    if (!findState(stateId, layer, state)) {
        Debug::logWarning("Animator on \"" + gameObject().name() + "\": state " +
                          describe(stateId, name) + " could not be found");
        return;
    }
    LayerRun& run = runs_[layer];
    // A fade to the state already being faded into, or already playing on its own, is dropped, so
    // calling crossFade every frame does not restart it. With a jump pending this does not apply,
    // since that jump may lead elsewhere. A play call is never dropped here.
    if (jump.fade && !run.pending &&
        (run.next == state || (run.next < 0 && run.state == state && run.entered)))
        return;
    Jump j = jump;
    j.state = state;
    // Replaces a jump still waiting: of several requests between two evaluations the last one
    // wins.
    run.pending = j;
    changed();
}

// The -1 in the jump is filled in by request once the state is found. No fade and no duration make
// it an immediate switch.
void Animator::play(std::string_view state, int layer, float normalizedTime) {
    request(stringToHash(state), state, layer, Jump{-1, false, 0.0f, false, normalizedTime});
}
void Animator::play(int stateId, int layer, float normalizedTime) {
    request(stateId, {}, layer, Jump{-1, false, 0.0f, false, normalizedTime});
}
// The duration is a fraction of the length of the state being left, turned into seconds when the
// jump is applied: 0.25 of a 2 s state fades for 0.5 s.
void Animator::crossFade(std::string_view state, float normalizedDuration, int layer,
                         float offset) {
    request(stringToHash(state), state, layer, Jump{-1, true, normalizedDuration, false, offset});
}
void Animator::crossFade(int stateId, float normalizedDuration, int layer, float offset) {
    request(stateId, {}, layer, Jump{-1, true, normalizedDuration, false, offset});
}
// Both duration and offset are in seconds here; applyJump turns the offset into a fraction of the
// destination's length.
void Animator::crossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float offset) {
    request(stringToHash(state), state, layer, Jump{-1, true, seconds, true, offset});
}
void Animator::crossFadeInFixedTime(int stateId, float seconds, int layer, float offset) {
    request(stateId, {}, layer, Jump{-1, true, seconds, true, offset});
}

// --- evaluation ---------------------------------------------------------------------------

void Animator::update(float deltaTime) {
    // A behaviour may swap or drop the controller mid-way; what runs stays alive until the end.
    const auto running = controller_;
    evaluate(deltaTime);
}

void Animator::evaluate(float deltaTime) {
    // Done first, so that an evaluation without a controller, or one broken off before the base
    // layer finishes, reports no movement.
    resetRootMotion();
    if (!asset()) return;
    const float dt = deltaTime * speed_;
    const unsigned generation = generation_;
    evaluating_ = true;
    // A behaviour that rebinds or swaps the controller ends the loop, since the remaining layers
    // belong to the old setup. Ahead of time, the first layer that would need a behaviour ends it,
    // because the result is discarded anyway.
    for (int l = 0; l < layerCount() && generation == generation_ && !aheadNeedsBehaviours_; ++l)
        evaluateLayer(l, dt, generation);
    evaluating_ = false;
    // No behaviour is on the call stack through this evaluation any more, so lists replaced during
    // it can be destroyed.
    retired_.clear();
}

// Works out the step without changing what others can see of the animator. Returns false when
// there is no controller or a behaviour would have to be called; the regular step then evaluates
// from the untouched state.
bool Animator::evaluateAhead(float deltaTime) {
    Ahead& a = ahead_;
    a.ready = false;
    if (!asset()) return false;
    // The inputs the result depends on are recorded before evaluating; takeEvaluatedAhead compares
    // them with those of the real step.
    a.changes = changes_;
    a.controllerRevision = controller_->revision();
    a.deltaTime = deltaTime;
    a.bodyPosition = transform().position();
    a.bodyRotation = transform().rotation();
    // The evaluation runs on copies of the states and parameters; the originals wait in the
    // buffer and come back after it, so until it is taken the animator is as it was.
    a.runs = runs_;
    a.values = values_;
    std::swap(a.runs, runs_);
    std::swap(a.values, values_);
    // evaluate overwrites the root motion members, so the values of the last real step are kept
    // aside and put back below.
    const Vector3 deltaPosition = deltaPosition_;
    const Quaternion deltaRotation = deltaRotation_;
    const Vector3 rootPosition = rootPosition_;
    const Quaternion rootRotation = rootRotation_;
    evaluatingAhead_ = true;
    aheadNeedsBehaviours_ = false;
    evaluate(deltaTime);
    evaluatingAhead_ = false;
    // From here the buffer holds the evaluated states and parameters, and the members hold the
    // originals again.
    std::swap(a.runs, runs_);
    std::swap(a.values, values_);
    a.deltaPosition = std::exchange(deltaPosition_, deltaPosition);
    a.deltaRotation = std::exchange(deltaRotation_, deltaRotation);
    a.rootPosition = std::exchange(rootPosition_, rootPosition);
    a.rootRotation = std::exchange(rootRotation_, rootRotation);
    // The flag must be cleared as well as read: left set, it would stop the layer loop of the next
    // ordinary evaluation before its first layer.
    a.ready = !std::exchange(aheadNeedsBehaviours_, false);
    return a.ready;
}

bool Animator::takeEvaluatedAhead(float deltaTime) {
    Ahead& a = ahead_;
    // A result can be taken once at most, even if the comparison below rejects it. That comparison
    // looks at the change count first: dropping the controller counts as a change, so controller_
    // is not read when it is null.
    if (!std::exchange(a.ready, false)) return false;
    // Bit for bit: the same inputs give the same evaluation.
    if (a.changes != changes_ || a.controllerRevision != controller_->revision() ||
        !sameBits(a.deltaTime, deltaTime) || !sameBits(a.bodyPosition, transform().position()) ||
        !sameBits(a.bodyRotation, transform().rotation()))
        return false;
    std::swap(a.runs, runs_);
    std::swap(a.values, values_);
    deltaPosition_ = a.deltaPosition;
    deltaRotation_ = a.deltaRotation;
    rootPosition_ = a.rootPosition;
    rootRotation_ = a.rootRotation;
    return true;
}

// One step of a layer: apply a pending jump, enter the first state, advance the times, finish a
// completed fade, then look for a new transition. When a helper returns false this must return at
// once, because a behaviour may have replaced runs_ and left the run reference dangling.
void Animator::evaluateLayer(int layer, float dt, unsigned generation) {
    LayerRun& run = runs_[layer];
    const auto& states = asset()->layers()[layer].states;
    if (run.pending && !applyJump(layer, generation)) return;
    // Reached on the first evaluation after a rebind, also when a jump has just replaced the
    // default state; either way the state gets exactly one enter call.
    if (!run.entered) {
        run.entered = true;
        if (!notify(layer, run.state, run.time, true, generation)) return;
    }

    const AnimatorState& current = states[run.state];
    const Sample cur = sample(current);
    float previous = run.time;
    // Time is counted in lengths of the state, not seconds: 0.1 s at speed 1 in a 2 s state adds
    // 0.05. It is not wrapped or capped at 1, so 2.5 means halfway through the third pass. Playing
    // backwards stops at 0.
    run.time = std::max(0.0f, run.time + dt * current.speed / cur.length);
    Motion motion = motionOf(cur, previous, run.time);

    if (run.next >= 0) {
        const AnimatorState& next = states[run.next];
        const Sample nxt = sample(next);
        const float nextPrevious = run.nextTime;
        run.nextTime = std::max(0.0f, run.nextTime + dt * next.speed / nxt.length);
        const Motion nextMotion = motionOf(nxt, nextPrevious, run.nextTime);
        // The absolute value lets a fade complete when the animator plays backwards.
        run.elapsed += std::fabs(dt);
        // The destination's share of the motion grows evenly: 0.1 s into a 0.4 s fade it is 0.25.
        // At the end it is 1, so the step that finishes a fade moves entirely by the new state.
        const float w = run.duration > 0.0f ? Mathf::clamp01(run.elapsed / run.duration) : 1.0f;
        motion.sideways = Mathf::lerpUnclamped(motion.sideways, nextMotion.sideways, w);
        motion.forward = Mathf::lerpUnclamped(motion.forward, nextMotion.forward, w);
        motion.turn = Mathf::lerpUnclamped(motion.turn, nextMotion.turn, w);
        if (run.elapsed >= run.duration) {
            if (!finishTransition(layer, generation)) return;
            // run.time now belongs to the state faded into, so the start of the interval must too;
            // otherwise the exit time test would compare times of two different states.
            previous = nextPrevious;
        }
    }
    // Root motion comes from the base layer; the others only run their state machines.
    if (layer == 0) finishRootMotion(motion);
    // A fade in progress is not interrupted by other transitions; only a jump cuts it short. A
    // transition begun here starts to advance at the next step.
    if (run.next < 0) tryTransitions(layer, previous, generation);
}

bool Animator::applyJump(int layer, unsigned generation) {
    LayerRun& run = runs_[layer];
    const Jump j = *run.pending;
    // Cleared before any behaviour is called, so that a jump requested by one of them is kept for
    // the next step.
    run.pending.reset();
    // A jump during a fade first completes that fade at once, with its exit call, and then leaves
    // from the state it led to.
    if (run.next >= 0 && !finishTransition(layer, generation)) return false;
    const auto& states = asset()->layers()[layer].states;
    if (!j.fade) return startTransition(layer, j.state, 0.0f, j.offset, generation);
    const float seconds =
        j.fixedDuration ? j.duration : j.duration * sample(states[run.state]).length;
    // 0.5 s into a 2 s destination becomes 0.25.
    const float offset = j.fixedDuration ? j.offset / sample(states[j.state]).length : j.offset;
    return startTransition(layer, j.state, seconds, offset, generation);
}

// Transitions from any state come before the state's own, and within each list the first that
// qualifies wins, so their order in the asset is their priority. Exit times count only for the
// state's own transitions.
bool Animator::tryTransitions(int layer, float previousTime, unsigned generation) {
    const AnimatorControllerLayer& l = asset()->layers()[layer];
    LayerRun& run = runs_[layer];
    const AnimatorStateTransition* chosen = nullptr;
    for (const auto& t : l.anyStateTransitions) {
        if (t.destination == run.state && !t.canTransitionToSelf) continue;
        if (conditionsHold(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const auto& t : l.states[run.state].transitions) {
            // With exit time 0.75, a step from 1.70 to 1.80 gives floor(0.95) = 0 and floor(1.05)
            // = 1, so the mark was passed. A step from 1.80 to 1.90 gives 1 both times and does
            // not count.
            if (t.hasExitTime) {
                // Below 1 the exit time comes round on every loop; from 1 on it is reached once.
                const bool reached = t.exitTime < 1.0f ? std::floor(previousTime - t.exitTime) <
                                                             std::floor(run.time - t.exitTime)
                                                       : run.time >= t.exitTime;
                if (!reached) continue;
            }
            if (conditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen) return true;
    // Consumed before the behaviours are notified, so a trigger that one of them sets again
    // survives for a later transition.
    consumeTriggers(*chosen);
    const float seconds = chosen->hasFixedDuration
                              ? chosen->duration
                              : chosen->duration * sample(l.states[run.state]).length;
    return startTransition(layer, chosen->destination, seconds, chosen->offset, generation);
}

// All conditions must hold; a transition without conditions therefore qualifies as soon as its
// exit time, if it has one, allows it.
bool Animator::conditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const ParameterValue& v = values_[c.parameter];
        const bool isFloat = asset()->parameters()[c.parameter].type == ParamType::Float;
        // Ints are compared as floats, which are exact only up to 16777216; 16777217 would compare
        // as equal to it.
        const float number = isFloat ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears only the triggers named by the transition taken; others stay set. This does not call
// changed(), because it is part of the evaluation and not an input to it: a result made ahead
// would otherwise invalidate itself.
void Animator::consumeTriggers(const AnimatorStateTransition& t) {
    for (const auto& c : t.conditions)
        if (asset()->parameters()[c.parameter].type == ParamType::Trigger)
            values_[c.parameter].b = false;
}

// An immediate switch sends exit and then enter. A fade sends enter now and leaves the exit to
// finishTransition, so for its duration both states count as entered. False means the evaluation
// has to stop.
bool Animator::startTransition(int layer, int destination, float seconds, float offset,
                               unsigned generation) {
    LayerRun& run = runs_[layer];
    offset = std::max(0.0f, offset);
    if (!run.entered) {
        // Nothing has played yet: there is nothing to leave or fade from.
        run.state = destination;
        run.time = offset;
        return true;
    }
    if (seconds <= 0.0f) {
        const int left = run.state;
        const float leftTime = run.time;
        // The layer is updated before the behaviours are told, so those that query the animator
        // see the new state; the one left is passed on from the saved copies.
        run.state = destination;
        run.time = offset;
        run.entered = true;
        if (!notify(layer, left, leftTime, false, generation)) return false;
        return notify(layer, destination, offset, true, generation);
    }
    run.next = destination;
    run.nextTime = offset;
    run.duration = seconds;
    run.elapsed = 0.0f;
    return notify(layer, destination, offset, true, generation);
}

bool Animator::finishTransition(int layer, unsigned generation) {
    LayerRun& run = runs_[layer];
    const int left = run.state;
    const float leftTime = run.time;
    run.state = run.next;
    // The new state goes on from the time it reached during the fade. It had its enter call when
    // the fade began, so only the exit is due here.
    run.time = run.nextTime;
    run.next = -1;
    return notify(layer, left, leftTime, false, generation);
}

// Returns whether the evaluation may go on: false after a rebind or change of controller, or when
// behaviours are needed while evaluating ahead.
bool Animator::notify(int layer, int state, float time, bool enter, unsigned generation) {
    // The list stays where it is even if a behaviour swaps controllers (see retired_).
    const auto list = behaviours_.of(layer, state);
    if (list.empty()) return generation == generation_;
    if (evaluatingAhead_) {
        // Behaviours run in animator order, with everything they see up to date.
        aheadNeedsBehaviours_ = true;
        return false;
    }
    // Built once before the loop, because after a behaviour has swapped the controller the layer
    // and state indices may no longer fit.
    const AnimatorStateInfo stateInfo = info(layer, state, time);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An exception from one behaviour is logged and the others still run.
        try {
            if (enter)
                list[i]->onStateEnter(*this, stateInfo, layer);
            else
                list[i]->onStateExit(*this, stateInfo, layer);
        } catch (const std::exception& e) {
            Debug::logException(e);
        }
        if (generation != generation_) return false;
    }
    return true;
}

Animator::Sample Animator::sample(const AnimatorState& state) const {
    Sample s;
    if (state.blendTree) {
        const BlendTree& tree = *state.blendTree;
        // weights_ is a scratch buffer of this animator, overwritten by each call; animators
        // evaluated on different threads each use their own.
        tree.weights(values_[tree.parameterX].f, values_[tree.parameterY].f, weights_);
        s.length = 0.0f;
        s.loop = true;
        // Length and speeds are weighted averages: clips of 1 s and 2 s at weights 0.25 and 0.75
        // give 1.75 s. A clip that is not available is skipped without rescaling the other
        // weights. A single clip that does not loop makes the whole state not loop, even at weight
        // 0.
        for (std::size_t i = 0; i < tree.motions.size(); ++i) {
            const AnimationClip* c =
                controller_->clip(static_cast<std::size_t>(tree.motions[i].clip));
            if (!c) continue;
            const float w = weights_[i];
            s.length += w * c->length;
            s.sideways += w * c->sideways;
            s.forward += w * c->forward;
            s.turnRate += w * c->turnRate;
            s.loop = s.loop && c->loop;
        }
        // evaluateLayer divides by the length, so it must be above zero; written this way the test
        // catches NaN as well.
        if (!(s.length > 0.0f)) s.length = 1.0f;
    } else if (state.clip >= 0) {
        if (const AnimationClip* c = controller_->clip(static_cast<std::size_t>(state.clip))) {
            s.length = c->length > 0.0f ? c->length : 1.0f;
            s.loop = c->loop;
            s.sideways = c->sideways;
            s.forward = c->forward;
            s.turnRate = c->turnRate;
        }
    }
    return s;
}

AnimatorStateInfo Animator::info(int layer, int state, float time) const {
    const AnimatorState& s = asset()->layers()[layer].states[state];
    // Sampled with the parameters as they are now, so the reported length of a blend tree changes
    // with its inputs. The reported speed is the state's own, without the animator's.
    const Sample smp = sample(s);
    AnimatorStateInfo out;
    out.nameHash = s.nameHash;
    out.fullPathHash = s.fullPathHash;
    out.normalizedTime = time;
    out.length = smp.length;
    out.speed = s.speed;
    out.loop = smp.loop;
    return out;
}

// Distance and turn covered in one step. For a 2 s clip at 3 m/s going from 0.95 to 1.05, a
// looping one plays 0.1 of its length, 0.2 s, and moves 0.6 m. One that does not loop stops at 1
// and moves 0.3 m.
Animator::Motion Animator::motionOf(const Sample& s, float previousTime, float time) {
    // A clip that does not loop holds its last pose, and its root stands still, past its end.
    const float played =
        s.loop ? time - previousTime : Mathf::clamp01(time) - Mathf::clamp01(previousTime);
    const float seconds = played * s.length;
    return {s.sideways * seconds, s.forward * seconds, s.turnRate * seconds};
}

// --- root motion --------------------------------------------------------------------------

void Animator::resetRootMotion() {
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    rootPosition_ = transform().position();
    rootRotation_ = transform().rotation();
}

void Animator::finishRootMotion(const Motion& motion) {
    const Quaternion body = transform().rotation();
    deltaRotation_ = Quaternion::angleAxis(motion.turn, Vector3::up());
    // The body turns while it moves: take the direction halfway through the turn.
    const Quaternion halfway = Quaternion::angleAxis(motion.turn * 0.5f, Vector3::up()) * body;
    // Turns the body space motion into world space: with a 90 degree turn and 1 m forward, the
    // metre is covered at 45 degrees to the old facing.
    deltaPosition_ = halfway * Vector3{motion.sideways, 0.0f, motion.forward};
    // The pose the body would have if the motion were applied; the transform itself is not touched
    // here.
    rootPosition_ = transform().position() + deltaPosition_;
    rootRotation_ = (deltaRotation_ * body).normalized();
}

// Adds the deltas to the transform's present pose, not to the one the evaluation started from.
// Calling it twice for one step would move the object twice.
void Animator::applyBuiltinRootMotion() {
    Transform& t = transform();
    t.setPosition(t.position() + deltaPosition_);
    // The turn goes on the left, so it is about the world's up axis even when the body is tilted.
    // Normalising keeps rounding errors from building up over many steps.
    t.setRotation((deltaRotation_ * t.rotation()).normalized());
}

}  // namespace platform
