/*
 * Runs the part of a component's life that does not depend on its type: switching it on and off,
 * and calling its operations by name. Routines and delayed calls are handed to the World, with the
 * component passed along as their owner. Operations sit in one map by name, in a single form that
 * takes a JSON argument, so callers need not know which kind was registered.
 */
#include "platform/core/component.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace platform {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Comes before the early return, since the cached answer must follow enabled_ even when no
    // hook is due.
    refreshActiveAndEnabled();
    if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    // enabledCalled_ keeps the hooks in pairs. It is set before the hook runs, so an onEnable that
    // calls setEnabled(false) gets its onDisable at once.
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

void Component::refreshActiveAndEnabled() {
    activeAndEnabled_ = enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

// These three follow gameObject_ unchecked, so they may be used only once the component is
// attached, not in its constructor.
Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const Time& Component::time() const { return gameObject_->world().time(); }

RoutineHandle Component::startRoutine(Routine routine) {
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { world().routines().stop(handle); }
void Component::stopAllRoutines() { world().routines().stopAll(*this); }

void Component::invoke(const std::string& name, float delay) {
    // The negative rate stands for a single call; invokeRepeating passes a real one.
    world().invokes().schedule(*this, name, delay, -1.0f);
}

void Component::invokeRepeating(const std::string& name, float delay, float rate) {
    world().invokes().schedule(*this, name, delay, rate);
}

void Component::cancelInvoke() { world().invokes().cancel(*this); }
void Component::cancelInvoke(const std::string& name) { world().invokes().cancel(*this, name); }
bool Component::isInvoking(const std::string& name) const {
    return world().invokes().pending(*this, name);
}

bool Component::callByName(const std::string& name) { return callByName(name, nlohmann::json()); }

bool Component::callByName(const std::string& name, const nlohmann::json& argument) {
    auto it = operations_.find(name);
    if (it == operations_.end()) return false;
    auto op = it->second;  // the operation may register others
    op(argument);
    return true;
}

bool Component::hasOperation(const std::string& name) const { return operations_.count(name) > 0; }

void Component::registerOperation(std::string name, std::function<void()> operation) {
    // Wraps the operation so that the argument is dropped. Registering a name again replaces the
    // earlier operation, in either form.
    operations_[std::move(name)] = [op = std::move(operation)](const nlohmann::json&) { op(); };
}

void Component::registerOperation(std::string name,
                                  std::function<void(const nlohmann::json&)> operation) {
    operations_[std::move(name)] = std::move(operation);
}

}  // namespace platform
