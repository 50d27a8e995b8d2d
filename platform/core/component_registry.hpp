#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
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
        names()[std::type_index(typeid(T))] = typeName;
    }
    // The name a component's type is registered by; empty for an unregistered type.
    static std::string_view nameOf(const Component& component);

    // A type the layer adds at run time to objects built from templates tagged `tag` (a
    // citizen's own component): --set reaches it through those templates.
    static void addedAtRunTime(const std::string& typeName, const std::string& tag);
    static std::vector<std::string> addedAtRunTimeTo(std::string_view tag);
    // A type whose settings are class-wide switches, set on no object.
    static void classWide(const std::string& typeName);
    static bool isClassWide(std::string_view typeName);
    static std::vector<std::string> classWideTypes();
    static bool has(std::string_view typeName);
    // Adds a new component of that type to the object; null for an unknown type.
    static Component* create(std::string_view typeName, GameObject& object);
    static std::vector<std::string> typeNames();
    // The type names registers adds, without keeping them: a program that runs another
    // layer's scenes learns which components belong to that layer and leaves them out.
    static std::vector<std::string> typesAddedBy(const std::function<void()>& registers);

private:
    static std::map<std::string, Factory, std::less<>>& factories();
    static std::map<std::type_index, std::string>& names();
    static std::map<std::string, std::string, std::less<>>& addedAtRunTime();  // type -> tag
    static std::vector<std::string>& classWideNames();
};

}  // namespace platform
