#pragma once

#include <cstddef>

namespace platform {

// What the readers of outside data (scene, template, controller and population files)
// accept. No real file comes near these; a file past them is refused with a clear error
// rather than read until memory or the stack runs out.
struct InputLimits {
    // Largest input file read, in bytes.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;
    // Deepest nesting of arrays and objects in a JSON file (children, settings).
    static constexpr int kMaxNesting = 256;
    // Largest distance from the origin of a coordinate or size in a file, in metres.
    static constexpr float kMaxCoordinate = 100000.0f;
    // Most objects one scene load or one instantiation builds (templates that include
    // templates several times over multiply).
    static constexpr int kMaxObjects = 100000;
};

}  // namespace platform
