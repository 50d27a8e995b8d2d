/*
 * Answers lookups by type name from one map that is built on first use, so add() works however
 * early in start-up it is called.
 */
#include "platform/anim/state_behaviour_registry.hpp"

namespace platform {

std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>&
StateBehaviourRegistry::factories() {
    static std::map<std::string, Factory, std::less<>> f;
    return f;
}

bool StateBehaviourRegistry::has(std::string_view typeName) {
    return factories().find(typeName) != factories().end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::create(std::string_view typeName) {
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = factories().find(typeName);
    return it == factories().end() ? nullptr : it->second();
}

std::vector<std::string> StateBehaviourRegistry::typeNames() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : factories()) out.push_back(name);
    return out;
}

}  // namespace platform
