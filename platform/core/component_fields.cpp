#include "platform/core/component_fields.hpp"

#include <algorithm>

#include "platform/core/component_registry.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace platform {

ComponentFields::Reading ComponentFields::read(const std::string& type, const nlohmann::json& settings) {
    Reading out;
    if (!ComponentRegistry::has(type)) return out;
    World scratch;
    scratch.beginConstruction();
    GameObject& object = scratch.createGameObject("settings check");
    object.setActive(false);
    Component* component = ComponentRegistry::create(type, object);
    if (component) {
        out.typeKnown = true;
        std::vector<std::string> asked;
        SceneReader reader(scratch, "settings check");
        reader.recordInto(settings, &asked, &out.rejected, &out.fields);
        component->deserialize(settings, reader);
        for (auto& key : asked)
            if (std::find(out.asked.begin(), out.asked.end(), key) == out.asked.end())
                out.asked.push_back(std::move(key));
    }
    scratch.endConstruction();
    return out;
}

}  // namespace platform
