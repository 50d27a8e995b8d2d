#pragma once

#include <deque>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {

// One entry of a button's on-click list: an operation, by name, of a component on the
// target object, with an optional argument.
struct ButtonBinding {
    Ref<GameObject> target;
    std::string operation;
    nlohmann::json argument;
};

// A pressable element. Scene files bind its on-click list by name:
//   {"type": "Button", "onClick": [{"target": "Main Camera", "operation": "PauseButton"}]}
// The first component of the target that offers the operation runs it (whether or not that
// component is enabled, as bound calls do).
class Button : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    void bind(GameObject& target, std::string operation, nlohmann::json argument = {});
    void clearBindings() { onClick_.clear(); }
    const std::deque<ButtonBinding>& onClick() const { return onClick_; }

    // A press: runs the on-click list in order when the button is interactable, enabled and
    // on an active object, then plays the world's button sound (ButtonSound). Tells whether
    // it ran.
    bool click();

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;

private:
    void run(const ButtonBinding& binding);

    bool interactable_ = true;
    // A deque: the scene reader resolves targets into entries after they were added.
    std::deque<ButtonBinding> onClick_;
};

}  // namespace platform
