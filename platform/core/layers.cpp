/*
 * Keeps one process-wide table of layer names, where a name's position in the array is its layer
 * index. Lookups, definitions and masks go through that table, so an index from define stays valid
 * until resetClassWide restores the built-in names.
 */
#include "platform/core/layers.hpp"

namespace platform {

namespace {

std::array<std::string, Layers::Count> builtIn() {
    std::array<std::string, Layers::Count> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::Count>& table() {
    static auto names = builtIn();
    return names;
}

constexpr int kFirstUserLayer = 8;

}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match slot 3.
    if (name.empty()) return -1;
    auto& t = table();
    for (int i = 0; i < Count; ++i)
        if (t[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return table()[static_cast<std::size_t>(layer)];
}

int Layers::define(std::string_view name) {
    int existing = nameToLayer(name);
    if (existing >= 0 || name.empty()) return existing;
    auto& t = table();
    // Starts at 8, so the unnamed slots 3, 6 and 7 are not handed out.
    for (int i = kFirstUserLayer; i < Count; ++i) {
        if (t[static_cast<std::size_t>(i)].empty()) {
            t[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

int Layers::mask(std::initializer_list<std::string_view> names) {
    int m = 0;
    for (auto n : names)
        if (int l = nameToLayer(n); l >= 0) m |= 1 << l;
    return m;
}

void Layers::resetClassWide() { table() = builtIn(); }

}  // namespace platform
