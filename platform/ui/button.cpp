/*
 * Runs a button's list of named operations when it is pressed, and fills that list from code or
 * from scene settings. A press goes through a copy of the list, and each entry is looked up by
 * name among its target's components at that moment. An entry that can't be run is logged and the
 * rest still run.
 */
#include "platform/ui/button.hpp"

#include <vector>

#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button_sound.hpp"

namespace platform {

void Button::bind(GameObject& target, std::string operation, nlohmann::json argument) {
    onClick_.push_back({Ref<GameObject>(target), std::move(operation), std::move(argument)});
}

bool Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // Taken before the list runs, because the button may be gone by the time the sound is looked
    // up.
    World& pressedIn = world();
    {
        // A scene an operation opens replaces this one once the list has run.
        SceneManager::LoadsHeld held(pressedIn.sceneManager());
        // An operation may change this list, or remove the button itself.
        const std::vector<ButtonBinding> bindings(onClick_.begin(), onClick_.end());
        Ref<Button> self(this);
        for (const auto& binding : bindings) {
            run(binding);
            // Once the button is destroyed, run() could no longer use its members, so the
            // remaining entries are dropped.
            if (!self) break;
        }
    }
    // Heard on the screen the press leaves the player on.
    if (const auto* sound = pressedIn.findService<ButtonSound>()) sound->play();
    return true;
}

void Button::run(const ButtonBinding& binding) {
    const std::string where = "Button \"" + gameObject().name() + "\"";
    if (!binding.target) {
        Debug::logWarning(where + ": the target of \"" + binding.operation + "\" no longer exists");
        return;
    }
    GameObject& target = *binding.target;
    for (const auto& component : target.components()) {
        if (component->hasOperation(binding.operation)) {
            component->callByName(binding.operation, binding.argument);
            // Returning right after the call also means the component list isn't walked further,
            // in case the operation changed it.
            return;
        }
    }
    Debug::logError(where + ": no component of \"" + target.name() + "\" has an operation \"" +
                    binding.operation + "\"");
}

void Button::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    reader.read(settings, "interactable", interactable_);
    auto it = settings.find("onClick");
    if (it == settings.end() || it->is_null()) return;
    if (!it->is_array()) {
        reader.error("onClick", "must be a list of {\"target\", \"operation\"} entries");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& entry = (*it)[i];
        const std::string field = "onClick[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("operation")) {
            reader.error(field, "needs a \"target\" and an \"operation\": " + entry.dump());
            // A faulty entry is reported and skipped; the entries after it are still read.
            continue;
        }
        ButtonBinding binding;
        if (!reader.read(entry, "operation", binding.operation) || binding.operation.empty()) {
            reader.error(field, "has no operation name");
            continue;
        }
        if (auto arg = entry.find("argument"); arg != entry.end()) binding.argument = *arg;
        // Stored before its target is read, so the reader is handed the entry in the deque, whose
        // address later push_backs leave valid, and not the local that ends with this pass.
        onClick_.push_back(std::move(binding));
        reader.reference(entry, "target", onClick_.back().target);
    }
}

}  // namespace platform
