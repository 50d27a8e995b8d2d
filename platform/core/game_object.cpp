#include "platform/core/game_object.hpp"

#include "platform/core/component_registry.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/settings_overrides.hpp"
#include "platform/core/world.hpp"

namespace platform {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children are destroyed with their parent; only the link to the parent remains.
    transform_.setParent(nullptr, false);
}

void GameObject::setName(std::string name) {
    name_ = std::move(name);
    world_->noteIdentityChanged();
}

void GameObject::setLayer(int layer) {
    layer_ = layer;
    world_->noteIdentityChanged();
    world_->noteChanged(*this);
}

void GameObject::setLayer(std::string_view layerName) {
    int l = Layers::define(layerName);
    if (l >= 0) setLayer(l);
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = active_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (const auto& c : components_) c->refreshActiveAndEnabled();
    for (Transform* child : transform_.children()) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    bool wasActive = activeInHierarchy();
    active_ = active;
    // The whole subtree first: what the callbacks below see is already the new state.
    refreshActiveInHierarchy();
    bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) return;
    // This object changes whatever its own flag now says; below it, propagateActivation
    // skips the subtrees whose own flag keeps them inactive either way.
    world_->activationChanged(*this, nowActive);
    for (Transform* child : transform_.children()) child->gameObject().propagateActivation(nowActive);
}

void GameObject::propagateActivation(bool nowActive) {
    if (!active_) return;  // this subtree's own flag keeps it inactive either way
    world_->activationChanged(*this, nowActive);
    for (Transform* child : transform_.children()) child->gameObject().propagateActivation(nowActive);
}

void GameObject::readLaterSettings(Component& component) {
    const auto& classWide = SettingsOverrides::forTemplates();
    if (!settingsForAdded_ && classWide.empty()) return;
    const std::string_view type = ComponentRegistry::nameOf(component);
    if (type.empty()) return;
    nlohmann::json settings = classWide.classWide(type);
    if (settingsForAdded_)
        for (const auto& c : *settingsForAdded_)
            if (c.type == type) settings.update(c.settings, true);
    if (settings.empty()) return;
    // Before it wakes: it starts with them, as with its file's.
    SceneReader reader(*world_, "--set");
    component.deserialize(settings, reader);
}

Component& GameObject::addComponent(std::unique_ptr<Component> c, unsigned hooks) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.refreshActiveAndEnabled();
    ref.hooks_ = hooks;
    components_.push_back(std::move(c));
    readLaterSettings(ref);
    if (hooks & HookAnimatorMove) animatorMoveHandlers_.push_back(&ref);
    world_->registerComponent(ref);
    return ref;
}

}  // namespace platform
