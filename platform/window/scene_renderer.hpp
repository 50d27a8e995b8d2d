#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/color.hpp"
#include "platform/render/primitive_type.hpp"

namespace platform {

class Camera;
class GameObject;
class GlProgram;
class GpuMesh;
class Material;
struct Mesh;
class Renderer;
class SceneLighting;
class ShadowMap;
class World;
struct Model;

// Draws the active scene from its main camera: every object with an enabled MeshRenderer or
// SkinnedMeshRenderer, as the model made in code its mesh names (its parts posed by the
// nearest ModelPose) or else as a primitive shape in its material's colour, and the walkable
// ground and obstacle boxes of the navigation sources that have no renderer of their own.
// A scene with a SceneLighting gets its sun with shadows, a sky and fog; others a plain
// fixed light. Needs the window's OpenGL context to be current while it lives.
class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool ready() const;

    // Into the bound framebuffer, over its whole width by height pixels.
    void render(const World& world, int width, int height);

    static constexpr Color kGroundColor{0.42f, 0.55f, 0.33f, 1.0f};
    static constexpr Color kObstacleColor{0.52f, 0.44f, 0.36f, 1.0f};

  private:
    struct Draw {
        const GpuMesh* mesh;
        glm::mat4 model;
        std::array<Color, 4> paints;  // own (white), then the material's three
        float alpha;
        glm::vec4 sphere{0.0f};  // where it is, for skipping what is out of view
    };

    void collect(const World& world);
    void addRenderer(const GameObject& object, const Mesh& mesh, PrimitiveType fallback,
                     const Renderer& renderer);
    void addModel(const GameObject& object, const Mesh& mesh, const Model& model,
                  const std::array<Color, 4>& paints, float alpha);
    const std::vector<std::unique_ptr<GpuMesh>>& uploaded(const Model& model);
    void drawSky(const SceneLighting& lighting, const glm::mat4& viewProjection);
    glm::mat4 sunViewProjection(const SceneLighting& lighting, const Camera& camera) const;
    void drawShadows(const glm::mat4& sun);
    void drawAll(const Camera& camera, const SceneLighting* lighting, int width, int height);

    std::unique_ptr<GlProgram> lit_;
    std::unique_ptr<GlProgram> depth_;
    std::unique_ptr<GlProgram> sky_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::array<std::unique_ptr<GpuMesh>, 5> primitives_;
    std::map<const Model*, std::vector<std::unique_ptr<GpuMesh>>> models_;
    std::vector<std::shared_ptr<const Model>> keep_;  // models stay while uploaded
    unsigned skyVertexArray_ = 0;
    std::vector<Draw> draws_;  // reused every frame
    bool warnedNoCamera_ = false;
};

}  // namespace platform
