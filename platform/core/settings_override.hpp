#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// One component setting given from outside the scene's files: OBJECT/COMPONENT.FIELD=VALUE.
// OBJECT is an object's path in the scene ("Folkvale", "Parent/Child") or an object
// template's resource path, with a child path after it ("templates/CitizenMan",
// "templates/CitizenMan/Head"). FIELD is a setting's name as the files write it, or a path
// into a structured one ("workersDB.list.0.count").
struct SettingsOverride {
    std::string object;
    std::string component;
    std::string field;
    nlohmann::json value;
    nlohmann::json fileValue;  // what the files say (null when they do not set it); see check
    // A file other than the scene's that decides this setting and took its value (a
    // population file); such a setting is neither checked against nor put into the scene.
    std::string decidedBy;

    static constexpr const char* kTemplatesFolder = "templates/";

    // "PATH=VALUE"; VALUE is read as JSON (numbers, true/false, lists, quoted text) and
    // otherwise taken as text. nullopt (and why in error) for a malformed one.
    static std::optional<SettingsOverride> parse(const std::string& text, std::string& error);
    static std::optional<SettingsOverride> make(const std::string& path, nlohmann::json value,
                                                std::string& error);

    std::string path() const { return object + "/" + component + "." + field; }
    bool onTemplate() const { return object.rfind(kTemplatesFolder, 0) == 0; }
    // For a template's setting: "templates/CitizenMan" and the child's path in it ("" for
    // the template's root object).
    std::string templatePath() const;
    std::string objectInTemplate() const;
    nlohmann::json::json_pointer pointer() const;
    // The names of the field's path: "workersDB", "list", "0", "count".
    std::vector<std::string> fieldSteps() const;
    // A list entry's number as JSON pointers read it: "0", or digits without a leading zero.
    static std::optional<std::size_t> listIndex(const std::string& step);
    // "a whole number", "a number", "a text", ... for messages.
    static const char* kindOf(const nlohmann::json& value);
};

}  // namespace platform
