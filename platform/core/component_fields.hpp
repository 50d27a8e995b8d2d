#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/object_template.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform {

// What a component type makes of some settings, found by letting a fresh component of that
// type (on an inactive object of a scratch world, so nothing of it runs) read them: the keys
// it asks for and the fields it rejects. Types are those of the ComponentRegistry.
class ComponentFields {
public:
    struct Reading {
        bool typeKnown = false;
        std::vector<std::string> asked;                           // in the order asked, once each
        std::vector<std::pair<std::string, std::string>> rejected;  // field, what is wrong
        std::vector<SceneReader::FieldNote> fields;                 // what each asked key takes
    };
    static Reading read(const std::string& type, const nlohmann::json& settings);
    // The first field a component of these objects (or of their children) rejects, as
    // "OBJECT/PATH: TYPE: \"field\" what is wrong"; nothing when every one reads clean.
    static std::optional<std::string> firstRejected(const std::vector<ObjectDescription>& objects);
};

}  // namespace platform
