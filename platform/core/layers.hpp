#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The 32 physics layers by name. The engine's built-in layers are always there; a project
// layer gets the next free slot the first time a scene or template names it.
class Layers {
public:
    static constexpr int Count = 32;

    static int nameToLayer(std::string_view name);  // -1 when unknown
    static std::string layerToName(int layer);
    // The layer's index, defining it when it is new; -1 when all slots are taken.
    static int define(std::string_view name);
    static int mask(std::initializer_list<std::string_view> names);  // unknown names ignored

    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

    static void resetClassWide();
};

}  // namespace platform
