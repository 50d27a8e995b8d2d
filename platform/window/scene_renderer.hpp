#pragma once

#include <array>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"
#include "platform/render/primitive_type.hpp"

namespace platform {

class Camera;
class World;

// Draws the active scene from its main camera as lit primitive shapes: every object with an
// enabled MeshRenderer or SkinnedMeshRenderer in its material's colour, and the walkable
// ground and obstacle boxes of the navigation sources that have no renderer of their own.
// Needs the window's OpenGL context to be current while it lives.
class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool ready() const { return program_ != 0; }

    // Into the bound framebuffer, over its whole width by height pixels.
    void render(const World& world, int width, int height);

    static constexpr Color kGroundColor{0.42f, 0.55f, 0.33f, 1.0f};
    static constexpr Color kObstacleColor{0.52f, 0.44f, 0.36f, 1.0f};

  private:
    struct Shape {
        unsigned vertexArray = 0;
        unsigned buffer = 0;
        int vertexCount = 0;
    };
    struct Draw {
        PrimitiveType shape;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;  // of the shape at its own size
        Color color;
    };

    void collect(const World& world);
    void drawAll(const Camera& camera, int width, int height);
    const Shape& shape(PrimitiveType type) const { return shapes_[static_cast<std::size_t>(type)]; }

    unsigned program_ = 0;
    int modelLocation_ = -1;
    int viewProjectionLocation_ = -1;
    int colorLocation_ = -1;
    int lightLocation_ = -1;
    std::array<Shape, 5> shapes_{};
    std::vector<Draw> draws_;  // reused every frame
    bool warnedNoCamera_ = false;
};

}  // namespace platform
