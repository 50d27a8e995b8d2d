#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

// What a scene or template file says about one object, before anything is built.
struct ComponentDescription {
    std::string type;
    nlohmann::json settings;  // every field but "type"
};

struct ObjectDescription {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    std::string layer;  // empty: "Default"
    bool active = true;
    Vector3 position;   // local to the parent
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::string templatePath;  // built from this template first, then the rest applies
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;
    std::vector<std::string> fieldsGiven;  // which of name/tag/... the file set (for overrides)
};

// Parses a description; problems are added to `errors` as "path: what" and the rest read.
ObjectDescription parseObjectDescription(const nlohmann::json& j, const std::string& where,
                                         std::vector<std::string>& errors);

// An object template (a prefab): a description loaded from assets/<path>.json.
class ObjectTemplate {
public:
    ObjectTemplate(std::string path, ObjectDescription description)
        : path_(std::move(path)), description_(std::move(description)) {}

    const std::string& path() const { return path_; }
    const std::string& name() const { return description_.name; }
    const ObjectDescription& description() const { return description_; }
    // Settings for components added to its copies at run time (see SettingsOverrides).
    const std::shared_ptr<const std::vector<ComponentDescription>>& addedLater() const { return addedLater_; }
    void setAddedLater(std::vector<ComponentDescription> settings) {
        addedLater_ = settings.empty() ? nullptr
                                       : std::make_shared<const std::vector<ComponentDescription>>(std::move(settings));
    }

    // Loads and reports (to the debug log) problems with the file.
    static std::shared_ptr<ObjectTemplate> loadResource(const std::string& path);
    static std::shared_ptr<ObjectTemplate> fromJson(const std::string& path, const nlohmann::json& j);

private:
    std::string path_;
    ObjectDescription description_;
    std::shared_ptr<const std::vector<ComponentDescription>> addedLater_;
};

}  // namespace platform
