#include "platform/window/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <string>

#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_projection.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/model_pose.hpp"
#include "platform/render/scene_lighting.hpp"
#include "platform/render/skinned_mesh_renderer.hpp"
#include "platform/window/gl.hpp"
#include "platform/window/gl_program.hpp"
#include "platform/window/gpu_mesh.hpp"
#include "platform/window/primitive_geometry.hpp"
#include "platform/window/shadow_map.hpp"

namespace platform {
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in float paint;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
uniform vec3 paints[4];
out vec3 worldNormal;
out vec3 worldPosition;
out vec3 baseColor;
out vec4 sunPosition;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalMatrix * normal;
    baseColor = color * paints[int(paint + 0.5)];
    sunPosition = sunViewProjection * world;
    gl_Position = viewProjection * world;
}
)";

const char* kLitFragment = R"(#version 330 core
uniform vec3 toLight;
uniform int lighting;
uniform int shadows;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform sampler2DShadow shadowMap;
uniform vec3 cameraPosition;
uniform vec3 fogColor;
uniform float fogStart;
uniform float fogEnd;
uniform float alpha;
in vec3 worldNormal;
in vec3 worldPosition;
in vec3 baseColor;
in vec4 sunPosition;
out vec4 fragColor;
float sunlight(float facing) {
    if (shadows == 0) return 1.0;
    vec3 p = sunPosition.xyz / sunPosition.w * 0.5 + 0.5;
    if (p.z > 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - facing);
    // One filtered fetch compares four texels and blends them: soft enough edges, at a
    // quarter of the cost of four (what a software rasteriser spends most on).
    return texture(shadowMap, vec3(p.xy, p.z - bias));
}
void main() {
    vec3 n = normalize(worldNormal);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 c;
    if (lighting == 0) {
        c = baseColor * (0.35 + 0.65 * diffuse);
    } else {
        c = baseColor * (ambient + sunColor * diffuse * sunlight(diffuse));
        float far = clamp((distance(worldPosition, cameraPosition) - fogStart) /
                          max(fogEnd - fogStart, 0.001), 0.0, 1.0);
        c = mix(c, fogColor, far * far);
    }
    fragColor = vec4(c, alpha);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 sunViewProjection;
void main() { gl_Position = sunViewProjection * model * vec4(position, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole screen; each pixel looks up the sky in its view direction.
const char* kSkyVertex = R"(#version 330 core
out vec2 screen;
void main() {
    screen = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(screen, 1.0, 1.0);  // at the far plane, behind everything
}
)";

const char* kSkyFragment = R"(#version 330 core
uniform mat4 inverseViewProjection;
uniform vec3 top;
uniform vec3 horizon;
in vec2 screen;
out vec4 fragColor;
void main() {
    vec4 near = inverseViewProjection * vec4(screen, -1.0, 1.0);
    vec4 far = inverseViewProjection * vec4(screen, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(direction.y, 0.0, 1.0);
    fragColor = vec4(mix(horizon, top, pow(up, 0.55)), 1.0);
}
)";

// The plain light of scenes without a SceneLighting: a sun high over the scene, a little
// from the left and behind the usual viewpoint.
const Vector3 kToLight = Vector3{-0.35f, 1.0f, -0.45f}.normalized();

// How much a shape at its own size is stretched to a mesh's size; flat sides stay flat.
Vector3 stretch(const Vector3& size, const Vector3& ownSize) {
    auto axis = [](float want, float own) { return own > 0.0f ? want / own : 1.0f; };
    return {axis(size.x, ownSize.x), axis(size.y, ownSize.y), axis(size.z, ownSize.z)};
}

glm::vec3 toGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

glm::mat4 modelMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), toGlm(position));
    m *= glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
    return glm::scale(m, toGlm(scale));
}

glm::mat4 objectMatrix(const GameObject& object) {
    const Transform& t = object.transform();
    return modelMatrix(t.position(), t.rotation(), t.lossyScale());
}

// A posed part, in world space: turned about its pivot and moved, in the pose's own space.
glm::mat4 poseMatrix(const GameObject& poseObject, const ModelPose::PartPose& pose) {
    const glm::mat4 space = objectMatrix(poseObject);
    glm::mat4 local = glm::translate(glm::mat4(1.0f), toGlm(pose.pivot + pose.offset));
    local *= glm::mat4_cast(
        glm::quat(pose.rotation.w, pose.rotation.x, pose.rotation.y, pose.rotation.z));
    local = glm::translate(local, -toGlm(pose.pivot));
    return space * local * glm::inverse(space);
}

void setColor(int location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

// Whether a sphere reaches into the box a view-projection sees: tested against its six
// planes, taken from the matrix's rows.
bool inView(const glm::mat4& viewProjection, const glm::vec4& sphere) {
    const glm::mat4 t = glm::transpose(viewProjection);
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                 t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (const glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        if (glm::dot(glm::vec3(plane), glm::vec3(sphere)) + plane.w < -sphere.w * length)
            return false;
    }
    return true;
}

// A mesh's bounding sphere where a model matrix puts it.
glm::vec4 worldSphere(const GpuMesh& mesh, const glm::mat4& model) {
    const glm::vec4 centre = model * glm::vec4(toGlm(mesh.boundsCentre()), 1.0f);
    const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
    return {glm::vec3(centre), mesh.boundsRadius() * stretch};
}

}  // namespace

SceneRenderer::SceneRenderer() {
    lit_ = std::make_unique<GlProgram>("SceneRenderer", kLitVertex, kLitFragment);
    depth_ = std::make_unique<GlProgram>("SceneRenderer (shadows)", kDepthVertex, kDepthFragment);
    sky_ = std::make_unique<GlProgram>("SceneRenderer (sky)", kSkyVertex, kSkyFragment);
    if (!lit_->ready()) return;
    shadowMap_ = std::make_unique<ShadowMap>();
    for (std::size_t i = 0; i < primitives_.size(); ++i) {
        const PrimitiveGeometry geometry = PrimitiveGeometry::of(static_cast<PrimitiveType>(i));
        ModelPart part;
        part.positions = geometry.positions;
        part.normals = geometry.normals;
        // A primitive takes its material's colour.
        part.colors.assign(geometry.positions.size(), Color::white());
        part.paints.assign(geometry.positions.size(), Paint::First);
        primitives_[i] = std::make_unique<GpuMesh>(part);
    }
    glGenVertexArrays(1, &skyVertexArray_);
}

SceneRenderer::~SceneRenderer() {
    if (skyVertexArray_) glDeleteVertexArrays(1, &skyVertexArray_);
}

bool SceneRenderer::ready() const { return lit_ && lit_->ready(); }

void SceneRenderer::render(const World& world, int width, int height) {
    const Camera* camera = Camera::main(world);
    const Color background = camera ? camera->backgroundColor() : Color::black();
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        if (!warnedNoCamera_) Debug::logWarning("SceneRenderer: the scene has no main camera");
        warnedNoCamera_ = true;
        return;
    }
    if (!ready() || width <= 0 || height <= 0) return;
    const SceneLighting* lighting = nullptr;
    for (const SceneLighting* l : world.findObjectsOfType<SceneLighting>())
        if (l->enabled()) {
            lighting = l;
            break;
        }
    collect(world);
    drawAll(*camera, lighting, width, height);
}

const std::vector<std::unique_ptr<GpuMesh>>& SceneRenderer::uploaded(const Model& model) {
    auto it = models_.find(&model);
    if (it != models_.end()) return it->second;
    std::vector<std::unique_ptr<GpuMesh>> parts;
    for (const ModelPart& part : model.parts) parts.push_back(std::make_unique<GpuMesh>(part));
    return models_.emplace(&model, std::move(parts)).first->second;
}

void SceneRenderer::addModel(const GameObject& object, const Mesh& mesh, const Model& model,
                             const std::array<Color, 4>& paints, float alpha) {
    const glm::mat4 base = objectMatrix(object);
    const ModelPose* pose = object.getComponentInParent<ModelPose>();
    auto posed = [&](const std::string& part) {
        if (!pose) return base;
        const ModelPose::PartPose* p = pose->find(part);
        return p ? poseMatrix(pose->gameObject(), *p) * base : base;
    };
    const auto& parts = uploaded(model);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = mesh.part.empty() ? model.parts[i].name : mesh.part;
        draws_.push_back({parts[i].get(), posed(name), paints, alpha});
    }
}

void SceneRenderer::addRenderer(const GameObject& object, const Mesh& mesh,
                                PrimitiveType fallback, const Renderer& renderer) {
    const auto material = renderer.sharedMaterial();
    const Color color = material ? material->color() : Color::white();
    std::array<Color, 4> paints{Color::white(), color, color, color};
    if (material)
        for (int slot = 1; slot <= 3; ++slot)
            paints[static_cast<std::size_t>(slot)] = material->paint(slot);
    if (!mesh.primitive) {
        if (auto model = ModelLibrary::find(mesh.name)) {
            if (std::find(keep_.begin(), keep_.end(), model) == keep_.end()) keep_.push_back(model);
            addModel(object, mesh, *model, paints, color.a);
            return;
        }
    }
    const PrimitiveType type = mesh.primitive.value_or(fallback);
    const Vector3 scale =
        Vector3::scale(stretch(mesh.size, Mesh::of(type).size), object.transform().lossyScale());
    // A shape squashed flat along a side it has has no normals to light it by.
    if (type != PrimitiveType::Plane && scale.x * scale.y * scale.z == 0.0f) return;
    const Transform& t = object.transform();
    draws_.push_back({primitives_[static_cast<std::size_t>(type)].get(),
                      modelMatrix(t.position(), t.rotation(), scale), paints, color.a});
}

void SceneRenderer::collect(const World& world) {
    draws_.clear();
    for (const MeshRenderer* renderer : world.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        if (const auto* filter = renderer->getComponent<MeshFilter>())
            addRenderer(renderer->gameObject(), filter->mesh(), PrimitiveType::Cube, *renderer);
    }
    // Animated models without a model of their own stand as capsules of their bounds.
    for (const SkinnedMeshRenderer* renderer : world.findObjectsOfType<SkinnedMeshRenderer>()) {
        if (renderer->enabled())
            addRenderer(renderer->gameObject(), renderer->sharedMesh(), PrimitiveType::Capsule,
                        *renderer);
    }
    for (const NavMeshSource* source : world.findObjectsOfType<NavMeshSource>()) {
        if (!source->enabled() || source->getComponent<Renderer>()) continue;
        const NavMeshBox box = source->box();
        const bool walkable = source->kind() == NavMeshSource::Kind::Walkable;
        const Color c = walkable ? kGroundColor : kObstacleColor;
        draws_.push_back({primitives_[static_cast<std::size_t>(PrimitiveType::Cube)].get(),
                          modelMatrix(box.center, box.rotation, box.size),
                          {Color::white(), c, c, c}, 1.0f});
    }
    for (Draw& d : draws_) d.sphere = worldSphere(*d.mesh, d.model);
    // Opaque shapes first, so see-through ones blend over what is behind them.
    std::stable_partition(draws_.begin(), draws_.end(),
                          [](const Draw& d) { return d.alpha >= 1.0f; });
}

void SceneRenderer::drawSky(const SceneLighting& lighting, const glm::mat4& viewProjection) {
    if (!sky_->ready()) return;
    // Drawn after the opaque shapes, only where none of them is.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_->id());
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(sky_->uniform("inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    setColor(sky_->uniform("top"), lighting.skyTop);
    setColor(sky_->uniform("horizon"), lighting.skyHorizon);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

glm::mat4 SceneRenderer::sunViewProjection(const SceneLighting& lighting,
                                           const Camera& camera) const {
    const Vector3 travel = lighting.sunDirection.sqrMagnitude() > 1e-6f
                               ? lighting.sunDirection.normalized()
                               : Vector3::down();
    const float reach = std::max(lighting.shadowDistance, 1.0f);
    // The box the sun sees lies ahead of the camera, on the ground.
    Vector3 ahead = Vector3::projectOnPlane(camera.transform().forward(), Vector3::up());
    if (ahead.sqrMagnitude() > 1e-6f) ahead = ahead.normalized();
    Vector3 centre = camera.transform().position() + ahead * (reach * 0.4f);
    centre.y = 0.0f;
    // Moves of the box a texel at a time keep shadow edges from crawling as the camera moves.
    const float texel = 2.0f * reach / static_cast<float>(ShadowMap::kSize);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.z = std::floor(centre.z / texel) * texel;
    const float far = 4.0f * reach + 100.0f;
    const Vector3 eye = centre - travel * (far * 0.5f);
    const glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(toGlm(eye), toGlm(centre), up);
    return glm::ortho(-reach, reach, -reach, reach, 0.1f, far) * view;
}

void SceneRenderer::drawShadows(const glm::mat4& sun) {
    if (!depth_->ready() || !shadowMap_ || !shadowMap_->ready()) return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    shadowMap_->begin();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_->id());
    glUniformMatrix4fv(depth_->uniform("sunViewProjection"), 1, GL_FALSE, glm::value_ptr(sun));
    const int modelLocation = depth_->uniform("model");
    for (const Draw& d : draws_) {
        if (d.alpha < 1.0f || !inView(sun, d.sphere)) continue;
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(d.model));
        d.mesh->draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMap_->end(viewport[2], viewport[3]);
}

void SceneRenderer::drawAll(const Camera& camera, const SceneLighting* lighting, int width,
                            int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const std::array<float, 16> vp = CameraProjection::viewProjection(camera, aspect);
    const glm::mat4 viewProjection = glm::make_mat4(vp.data());
    const bool sky = lighting && camera.clearFlags() == Camera::ClearFlags::Skybox;
    // Near shapes first: the rasteriser skips the pixels they hide (a software one gains most).
    const Vector3 eye = camera.transform().position();
    const glm::vec3 from{eye.x, eye.y, eye.z};
    const auto opaqueEnd = std::partition_point(draws_.begin(), draws_.end(),
                                                [](const Draw& d) { return d.alpha >= 1.0f; });
    std::stable_sort(draws_.begin(), opaqueEnd, [&from](const Draw& a, const Draw& b) {
        return glm::distance(from, glm::vec3(a.sphere)) - a.sphere.w <
               glm::distance(from, glm::vec3(b.sphere)) - b.sphere.w;
    });

    const bool shadows = lighting && lighting->shadows && shadowMap_ && shadowMap_->ready();
    const glm::mat4 sun = lighting ? sunViewProjection(*lighting, camera) : glm::mat4(1.0f);
    if (shadows) drawShadows(sun);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GlProgram& p = *lit_;
    glUseProgram(p.id());
    glUniformMatrix4fv(p.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(p.uniform("sunViewProjection"), 1, GL_FALSE, glm::value_ptr(sun));
    glUniform1i(p.uniform("lighting"), lighting ? 1 : 0);
    glUniform1i(p.uniform("shadows"), shadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_->texture() : 0);
    glUniform1i(p.uniform("shadowMap"), 0);
    if (lighting) {
        const Vector3 toLight = lighting->sunDirection.sqrMagnitude() > 1e-6f
                                    ? -lighting->sunDirection.normalized()
                                    : Vector3::up();
        glUniform3f(p.uniform("toLight"), toLight.x, toLight.y, toLight.z);
        setColor(p.uniform("sunColor"), lighting->sunColor);
        setColor(p.uniform("ambient"), lighting->ambient);
        setColor(p.uniform("fogColor"), lighting->skyHorizon);
        glUniform1f(p.uniform("fogStart"), lighting->fogStart);
        glUniform1f(p.uniform("fogEnd"), lighting->fogEnd);
        const Vector3 eye = camera.transform().position();
        glUniform3f(p.uniform("cameraPosition"), eye.x, eye.y, eye.z);
    } else {
        glUniform3f(p.uniform("toLight"), kToLight.x, kToLight.y, kToLight.z);
    }
    const int modelLocation = p.uniform("model");
    const int normalLocation = p.uniform("normalMatrix");
    const int paintsLocation = p.uniform("paints");
    const int alphaLocation = p.uniform("alpha");
    for (auto it = draws_.begin(); it != draws_.end(); ++it) {
        const Draw& d = *it;
        if (it == opaqueEnd && sky) {
            // The sky behind the opaque shapes, before the see-through ones blend over it.
            drawSky(*lighting, viewProjection);
            glUseProgram(p.id());
        }
        if (!inView(viewProjection, d.sphere)) continue;
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(d.model));
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix3fv(normalLocation, 1, GL_FALSE, glm::value_ptr(normal));
        float paints[12];
        for (std::size_t i = 0; i < 4; ++i) {
            paints[i * 3] = d.paints[i].r;
            paints[i * 3 + 1] = d.paints[i].g;
            paints[i * 3 + 2] = d.paints[i].b;
        }
        glUniform3fv(paintsLocation, 4, paints);
        glUniform1f(alphaLocation, d.alpha);
        d.mesh->draw();
    }
    if (opaqueEnd == draws_.end() && sky) drawSky(*lighting, viewProjection);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace platform
