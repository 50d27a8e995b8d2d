#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace folkvale {

// `folkvale settings [--scene S] [--json]`: every setting --set reaches in a scene: the
// components of the scene's objects and of every object template, each field they read
// (and the parts of the structured ones the files fill), with its kind, its value in the
// files (or the component's default where the files leave it), the range a number must
// lie in, and a line on what it means.
class SettingsListing {
public:
    struct Setting {
        std::string path;  // OBJECT/COMPONENT.FIELD, as --set takes it
        std::string kind;  // "number", "whole number", "true or false", "text", ...
        nlohmann::json value;  // in the files, or the default
        bool inFiles = false;
        std::optional<double> lowest, highest;  // only when narrower than the kind's own
        std::string meaning;
    };

    // nullopt and why (naming the option) when the scene cannot be read.
    static std::optional<std::vector<Setting>> of(const std::string& scene, std::string& error);
    static std::string text(const std::vector<Setting>& settings);
    static nlohmann::json json(const std::vector<Setting>& settings);
    // The meaning of COMPONENT.FIELD ("Metabolism.metabolicRate_Day"); empty when unknown.
    static std::string meaningOf(const std::string& component, const std::string& field);
};

}  // namespace folkvale
