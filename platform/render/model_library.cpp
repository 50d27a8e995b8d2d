/*
 * Keeps a class-wide table from mesh name to builder and builds each model when it is first asked
 * for.
 */
#include "platform/render/model_library.hpp"

#include <map>

namespace platform {

namespace {

struct Entry {
    ModelLibrary::Builder builder;
    std::shared_ptr<const Model> built;
};

// The transparent std::less<> lets a string_view be looked up without making a string.
std::map<std::string, Entry, std::less<>>& entries() {
    static std::map<std::string, Entry, std::less<>> all;
    return all;
}

}  // namespace

void ModelLibrary::add(std::string name, Builder builder) {
    // Adding a name again drops its built model; holders of the old one keep it alive.
    entries()[std::move(name)] = Entry{std::move(builder), nullptr};
}

std::shared_ptr<const Model> ModelLibrary::find(std::string_view name) {
    auto it = entries().find(name);
    if (it == entries().end()) return nullptr;
    if (!it->second.built) it->second.built = std::make_shared<const Model>(it->second.builder());
    return it->second.built;
}

bool ModelLibrary::has(std::string_view name) { return entries().find(name) != entries().end(); }

void ModelLibrary::resetClassWide() { entries().clear(); }

}  // namespace platform
