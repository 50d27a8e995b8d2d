#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/color.hpp"
#include "platform/render/primitive_type.hpp"

namespace platform {

class Camera;
class Component;
class GameObject;
class GlProgram;
class GpuMesh;
class Material;
class MeshRenderer;
class NavMeshSource;
struct Mesh;
class Renderer;
class SceneLighting;
class SkinnedMeshRenderer;
class ShadowMap;
class World;
struct Model;
struct Vector3;

// Draws the active scene from its main camera: every object with an enabled MeshRenderer or
// SkinnedMeshRenderer, as the model made in code its mesh names (its parts posed by the
// nearest ModelPose, its far-away stand-in beyond the model's distance) or else as a
// primitive shape in its material's colour, and the walkable ground and obstacle boxes of
// the navigation sources that have no renderer of their own. Every copy of one mesh in view
// goes in one instanced draw call, its parts' matrices and paints in a buffer.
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

    // What the last frame drew in view of its camera: draw calls (one per mesh, each for
    // every copy of it in view, unless the copies overflow one instance buffer), the copies
    // drawn, and the models drawn as their far-away stand-ins (in view or not).
    struct FrameCounts {
        int drawCalls = 0;
        int copies = 0;
        int distant = 0;
    };
    const FrameCounts& lastFrame() const { return lastFrame_; }

  private:
    // One copy of a mesh: its parts' matrices (from firstMatrix on), paints, opacity.
    struct Draw {
        const GpuMesh* mesh;
        std::uint32_t firstMatrix;
        std::array<Color, 3> paints;
        float alpha;
        glm::vec4 sphere{0.0f};  // where it is, for skipping what is out of view
        std::uint32_t batch = 0;
    };

    enum class Kind : std::uint8_t { Other, Mesh, Skinned, Source, Lighting };
    Kind kindOf(const Component& component);
    // The renderers, navigation sources and lighting of the active objects, in their order.
    void gather(const World& world);
    void collect(const Vector3& eye);
    void addRenderer(const GameObject& object, const Mesh& mesh, PrimitiveType fallback,
                     const Renderer& renderer, const Vector3& eye);
    void addModel(const GameObject& object, const Mesh& mesh, const Model& model,
                  const std::array<Color, 3>& paints, float alpha, const Vector3& eye);
    void addShape(const GpuMesh& mesh, const glm::mat4& model, const std::array<Color, 3>& paints,
                  float alpha);
    const GpuMesh& uploaded(const Model& model);
    // Every copy in view of viewProjection, a draw call per mesh.
    void drawBatches(const GlProgram& program, const glm::mat4& viewProjection, bool opaqueOnly,
                     bool counted);
    void drawSky(const SceneLighting& lighting, const glm::mat4& viewProjection);
    glm::mat4 sunViewProjection(const SceneLighting& lighting, const Camera& camera) const;
    void drawShadows(const glm::mat4& sun);
    void drawAll(const Camera& camera, const SceneLighting* lighting, int width, int height);

    std::unique_ptr<GlProgram> lit_;
    std::unique_ptr<GlProgram> depth_;
    std::unique_ptr<GlProgram> sky_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::array<std::unique_ptr<GpuMesh>, 5> primitives_;
    std::map<const Model*, std::unique_ptr<GpuMesh>> models_;
    std::vector<std::shared_ptr<const Model>> keep_;  // models stay while uploaded
    unsigned skyVertexArray_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned instanceTexture_ = 0;
    int maxTexels_ = 65536;
    // Reused every frame.
    std::vector<Draw> draws_;
    std::vector<glm::mat4> matrices_;
    std::vector<std::uint32_t> order_;
    std::unordered_map<const GpuMesh*, std::uint32_t> batchOf_;
    std::vector<glm::vec4> texels_;
    std::vector<const MeshRenderer*> meshRenderers_;
    std::vector<const SkinnedMeshRenderer*> skinnedRenderers_;
    std::vector<const NavMeshSource*> sources_;
    const SceneLighting* lighting_ = nullptr;
    std::unordered_map<std::type_index, Kind> kinds_;
    FrameCounts lastFrame_;
    bool warnedNoCamera_ = false;
};

}  // namespace platform
