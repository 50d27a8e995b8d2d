/*
 * Finds out which settings a component type asks for and which it rejects by letting a real
 * component read them. Each component gets its own inactive object in a scratch World, and a
 * recording SceneReader notes what deserialize does. The public functions open construction on
 * that World before reading and close it afterwards; read handles one component, firstRejected a
 * whole tree of described objects.
 */
#include "platform/core/component_fields.hpp"

#include <algorithm>

#include "platform/core/component_registry.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"

namespace platform {

namespace {

// Reads in a scratch world that is being built, so nothing of what is made runs.
ComponentFields::Reading readIn(World& scratch, const std::string& type, const nlohmann::json& settings) {
    ComponentFields::Reading out;
    if (!ComponentRegistry::has(type)) return out;
    GameObject& object = scratch.createGameObject("settings check");
    // Must come before the component is created: awake waits for an active object, so it does not
    // run here.
    object.setActive(false);
    Component* component = ComponentRegistry::create(type, object);
    if (component) {
        out.typeKnown = true;
        std::vector<std::string> asked;
        SceneReader reader(scratch, "settings check");
        reader.recordInto(settings, &asked, &out.rejected, &out.fields);
        component->deserialize(settings, reader);
        // A component may ask for the same key twice; the first place in the order is kept.
        for (auto& key : asked)
            if (std::find(out.asked.begin(), out.asked.end(), key) == out.asked.end())
                out.asked.push_back(std::move(key));
    }
    return out;
}

// Depth first, an object's own components before its children, stopping at the first rejection. A
// child "Lamp" under "Street" is reported as "Street/Lamp: ...". A type the registry does not know
// yields an empty reading and so is passed over here.
std::optional<std::string> rejectedIn(World& scratch, const std::vector<ObjectDescription>& objects,
                                      const std::string& above) {
    for (const auto& o : objects) {
        const std::string path = above.empty() ? o.name : above + "/" + o.name;
        for (const auto& c : o.components) {
            const auto reading = readIn(scratch, c.type, c.settings);
            if (!reading.rejected.empty()) {
                const auto& [field, what] = reading.rejected.front();
                // A rejection without a field name concerns the settings as a whole, so the quotes
                // are left out.
                return path + ": " + c.type + ": " + (field.empty() ? "" : "\"" + field + "\" ") + what;
            }
        }
        if (auto found = rejectedIn(scratch, o.children, path)) return found;
    }
    return std::nullopt;
}

}  // namespace

ComponentFields::Reading ComponentFields::read(const std::string& type, const nlohmann::json& settings) {
    World scratch;
    scratch.beginConstruction();
    auto out = readIn(scratch, type, settings);
    scratch.endConstruction();
    return out;
}

std::optional<std::string> ComponentFields::firstRejected(const std::vector<ObjectDescription>& objects) {
    World scratch;
    scratch.beginConstruction();
    auto out = rejectedIn(scratch, objects, "");
    scratch.endConstruction();
    return out;
}

}  // namespace platform
