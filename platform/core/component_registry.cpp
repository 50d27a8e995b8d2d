/*
 * Keeps the tables that link component type names to factories, C++ types back to names, and types
 * to run-time tags or the class-wide list. Registration fills them, and scene loading and checks
 * look them up. typesAddedBy works on the same tables, by copying all four, letting a registration
 * run and putting the copies back.
 */
#include "platform/core/component_registry.hpp"

#include <algorithm>

namespace platform {

// Built on first call, so registration works whatever order static objects are initialised in. The
// other tables do the same.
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
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, f] : factories()) names.push_back(name);
    return names;
}

// Reports names that were not there before: with A and B registered, a function that adds B and C
// yields just C. B's earlier factory comes back too, because whole tables are restored.
std::vector<std::string> ComponentRegistry::typesAddedBy(const std::function<void()>& registers) {
    const auto factoriesBefore = factories();
    const auto namesBefore = names();
    const auto addedBefore = addedAtRunTime();
    const auto classWideBefore = classWideNames();
    registers();
    std::vector<std::string> added;
    for (const auto& [name, f] : factories())
        if (!factoriesBefore.contains(name)) added.push_back(name);
    factories() = factoriesBefore;
    names() = namesBefore;
    addedAtRunTime() = addedBefore;
    classWideNames() = classWideBefore;
    return added;
}

std::map<std::type_index, std::string>& ComponentRegistry::names() {
    static std::map<std::type_index, std::string> n;
    return n;
}

// typeid looks through the reference to the object's real class, so a derived type that was never
// registered gives an empty name, not its base's. A type registered under two names answers with
// the later one. The view points into the table and is good only while that entry stands.
std::string_view ComponentRegistry::nameOf(const Component& component) {
    const auto& n = names();
    auto it = n.find(std::type_index(typeid(component)));
    return it == n.end() ? std::string_view() : std::string_view(it->second);
}

std::map<std::string, std::string, std::less<>>& ComponentRegistry::addedAtRunTime() {
    static std::map<std::string, std::string, std::less<>> a;
    return a;
}

// One tag per type: a second call for the same type replaces the first.
void ComponentRegistry::addedAtRunTime(const std::string& typeName, const std::string& tag) {
    addedAtRunTime()[typeName] = tag;
}

std::vector<std::string> ComponentRegistry::addedAtRunTimeTo(std::string_view tag) {
    std::vector<std::string> types;
    for (const auto& [type, its] : addedAtRunTime())
        if (its == tag) types.push_back(type);
    return types;
}

std::vector<std::string>& ComponentRegistry::classWideNames() {
    static std::vector<std::string> c;
    return c;
}

void ComponentRegistry::classWide(const std::string& typeName) {
    auto& c = classWideNames();
    // The list is a vector, kept free of duplicates here, so it preserves registration order.
    if (std::find(c.begin(), c.end(), typeName) == c.end()) c.push_back(typeName);
}

bool ComponentRegistry::isClassWide(std::string_view typeName) {
    const auto& c = classWideNames();
    return std::find(c.begin(), c.end(), typeName) != c.end();
}

std::vector<std::string> ComponentRegistry::classWideTypes() { return classWideNames(); }

}  // namespace platform
