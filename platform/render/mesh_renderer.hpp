#pragma once

#include "platform/render/renderer.hpp"

namespace platform {

// Draws the shape of its object's MeshFilter.
class MeshRenderer : public Renderer {};

}  // namespace platform
