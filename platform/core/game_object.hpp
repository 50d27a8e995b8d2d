#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"

namespace platform {

struct ComponentDescription;

class World;

// An object in the scene: name, tag, physics layer, activation, transform and components.
// Created by the World; destroyed at the end of the frame in which destroy was asked.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    void setLayer(std::string_view layerName);

    bool activeSelf() const { return active_; }
    // Kept up to date by setActive and the transform's setParent: the frame loop asks it of
    // every component it visits.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Objects that survive scene changes.
    bool persistent() const { return persistent_; }
    int sceneHandle() const { return scene_; }
    bool destroyQueued() const { return destroyQueued_; }
    // Place in the World's object list, the order of lookups (creation order).
    std::size_t sceneOrder() const { return slot_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        addComponent(std::move(c), hooksOf<T>());
        return ref;
    }
    // Adds a component built elsewhere (the component type registry).
    Component& addComponent(std::unique_ptr<Component> c, unsigned hooks);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive children only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().collectInChildren(out, includeInactive);
    }
    void propagateActivation(bool becameActive);
    void readLaterSettings(Component& component);
    // Works out activeInHierarchy() again for this object and everything below it.
    void refreshActiveInHierarchy();
    friend class Transform;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyQueued_ = false;
    int scene_ = 0;
    std::size_t slot_ = 0;  // index in the World's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // Those of components_ with an onAnimatorMove, in the same order: the animation step
    // hands root motion to them without looking at every component.
    std::vector<Component*> animatorMoveHandlers_;
    // Settings of the template it was built from for components added to it later.
    std::shared_ptr<const std::vector<ComponentDescription>> settingsForAdded_;
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

template <class T, class... Args>
T& Component::addComponent(Args&&... args) {
    return gameObject_->addComponent<T>(std::forward<Args>(args)...);
}

}  // namespace platform
