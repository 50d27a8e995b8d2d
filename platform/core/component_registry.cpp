/*
 * Keeps one process-wide table from type name to factory, which add fills and lookups read.
 */
#include "platform/core/component_registry.hpp"

namespace platform {

// Built on first use, so registration order does not matter; std::less<> allows lookup by
// string_view without making a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& ComponentRegistry::factories() {
    static std::map<std::string, Factory, std::less<>> f;
    return f;
}

bool ComponentRegistry::has(std::string_view typeName) { return factories().count(typeName) > 0; }

Component* ComponentRegistry::create(std::string_view typeName, GameObject& object) {
    auto it = factories().find(typeName);
    if (it == factories().end()) return nullptr;
    return &it->second(object);
}

std::vector<std::string> ComponentRegistry::typeNames() {
    std::vector<std::string> names;
    for (const auto& [name, f] : factories()) names.push_back(name);
    return names;
}

}  // namespace platform
