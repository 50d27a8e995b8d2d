#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.hpp"

namespace platform {

// Maps the type names used in scene and template files to component factories. Each layer
// registers its own types in one explicit function (platform::registerComponentTypes,
// crowd::registerComponentTypes, game::registerComponentTypes).
class ComponentRegistry {
public:
    using Factory = std::function<Component&(GameObject&)>;

    template <class T>
    static void add(const std::string& typeName) {
        factories()[typeName] = [](GameObject& o) -> Component& { return o.addComponent<T>(); };
    }
    static bool has(std::string_view typeName);
    // Adds a new component of that type to the object; null for an unknown type.
    static Component* create(std::string_view typeName, GameObject& object);
    static std::vector<std::string> typeNames();

private:
    static std::map<std::string, Factory, std::less<>>& factories();
};

}  // namespace platform
