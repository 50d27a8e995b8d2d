/*
 * Reads JSON into a tree of ObjectDescription values, wraps the root in an ObjectTemplate and
 * builds copies of it in a World. A bad field doesn't end parsing: it adds a message to a shared
 * error list and its default stays, so one pass reports many problems. fromJson logs that list,
 * then lets SettingsOverrides change the description before the template is made.
 * World::instantiate hands the finished description to a SceneReader, between beginConstruction
 * and endConstruction.
 */
#include "platform/core/object_template.hpp"

#include <cmath>

#include "platform/core/debug.hpp"
#include "platform/core/input_limits.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/settings_overrides.hpp"
#include "platform/core/world.hpp"

namespace platform {

namespace {

// A missing key leaves `out` at its default. The key enters fieldsGiven only after the conversion
// succeeded, so a value of the wrong type counts as not given.
template <class T>
void field(const nlohmann::json& j, const char* key, T& out, ObjectDescription& d, const std::string& where,
           std::vector<std::string>& errors) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
        d.fieldsGiven.emplace_back(key);
    } catch (const nlohmann::json::exception&) {
        errors.push_back(where + ": \"" + key + "\" has a value of the wrong type: " + it->dump());
    }
}

// Positions and scales far past any scene (or not numbers at all) would make every
// service built from them ask for absurd amounts of memory.
void bounded(const Vector3& v, const char* key, const std::string& where, std::vector<std::string>& errors,
             Vector3& out, Vector3 fallback) {
    // The test asks for "within range" rather than "outside range", because every comparison with
    // NaN is false: a NaN coordinate thus fails here, as an infinite one does.
    const float m = InputLimits::kMaxCoordinate;
    if (std::fabs(v.x) <= m && std::fabs(v.y) <= m && std::fabs(v.z) <= m) return;
    errors.push_back(where + ": \"" + key + "\" is out of range: " + v.toString() + " (each of x, y, z " +
                     rangeText(-m, m) + ")");
    // `v` and `out` may be the same vector, as in the calls below, so the message has to be built
    // before this overwrites the value.
    out = fallback;
}

}  // namespace

ObjectDescription parseObjectDescription(const nlohmann::json& j, const std::string& where,
                                         std::vector<std::string>& errors) {
    ObjectDescription d;
    if (!j.is_object()) {
        errors.push_back(where + ": an object must be a JSON object");
        return d;
    }
    field(j, "name", d.name, d, where, errors);
    // The name is read first so that later messages can carry it. With `where` "templates/Citizen"
    // and name "Citizen", a child "Hand" reports as "templates/Citizen/Citizen/Hand".
    std::string here = where + "/" + d.name;
    field(j, "tag", d.tag, d, here, errors);
    field(j, "layer", d.layer, d, here, errors);
    field(j, "active", d.active, d, here, errors);
    field(j, "position", d.position, d, here, errors);
    field(j, "rotation", d.rotation, d, here, errors);
    field(j, "scale", d.scale, d, here, errors);
    bounded(d.position, "position", here, errors, d.position, Vector3::zero());
    bounded(d.scale, "scale", here, errors, d.scale, Vector3::one());
    field(j, "template", d.templatePath, d, here, errors);
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            errors.push_back(here + ": \"components\" must be a list");
        } else {
            for (const auto& c : *it) {
                // The order matters: operator[] on a const JSON object requires the key to exist,
                // so contains() must come first.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    errors.push_back(here + ": a component needs a \"type\" name: " + c.dump());
                    continue;
                }
                ComponentDescription cd;
                cd.type = c["type"].get<std::string>();
                cd.settings = c;
                cd.settings.erase("type");
                d.components.push_back(std::move(cd));
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            errors.push_back(here + ": \"children\" must be a list");
        } else {
            // Recursion passes `here` down as the child's prefix. A child that isn't an object
            // still adds a default description beside its error.
            for (const auto& c : *it) d.children.push_back(parseObjectDescription(c, here, errors));
        }
    }
    return d;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::fromJson(const std::string& path, const nlohmann::json& j) {
    std::vector<std::string> errors;
    auto d = parseObjectDescription(j, path, errors);
    for (const auto& e : errors) Debug::logError(e);
    SettingsOverrides::forTemplates().applyToTemplate(path, d);
    // Computed from the overridden description, and before the next line moves `d` away.
    auto later = SettingsOverrides::forTemplates().addedLater(path, d);
    auto made = std::make_shared<ObjectTemplate>(path, std::move(d));
    made->setAddedLater(std::move(later));
    return made;
}

// Returns null when the asset can't be loaded. Resources::load doesn't cache null, so a later load
// tries again.
std::shared_ptr<ObjectTemplate> ObjectTemplate::loadResource(const std::string& path) {
    auto asset = loadJsonAsset(path);
    return asset ? fromJson(path, asset->document) : nullptr;
}

GameObject& World::instantiate(const ObjectTemplate& source, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    beginConstruction();
    SceneReader reader(*this, source.path());
    GameObject& object = reader.build(source.description(), parent);
    object.setName(source.name() + "(Clone)");
    object.settingsForAdded_ = source.addedLater();
    // Set after build, so the caller's position and rotation replace whatever the build gave the
    // root.
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    reader.finish();
    endConstruction();
    return object;
}

GameObject& World::instantiate(const ObjectTemplate& source) {
    const auto& d = source.description();
    return instantiate(source, d.position, d.rotation);
}

}  // namespace platform
