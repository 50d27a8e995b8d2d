/*
 * Draws what the main camera sees with OpenGL, as instanced batches. render clears the target,
 * then gather sorts the world's components into lists, collect turns the lists into draws_,
 * matrices_ and a grouped order_, and drawAll runs the shadow, opaque, sky and see-through passes
 * over them. The steps must keep that order, since each reads members the one before filled. The
 * shaders and drawBatches share one layout for a copy's data in the instance buffer, so neither
 * can change alone. Uploaded meshes last across frames, while the lists are refilled.
 */
#include "platform/window/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <typeindex>
#include <typeinfo>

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

// Reads each copy's data from the buffer drawBatches fills: four texels a part matrix, then three
// for the paints. With partCount 2 a copy takes 11 texels, so copy 3 starts at 33, its part 1 at
// 37 and its paints at 41, 42 and 43. Paint slot 0 leaves the vertex colour as it is; slots 1 to 3
// multiply it. The part index is capped so that a vertex can't read into the paints.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in float paint;
layout(location = 4) in float part;
uniform samplerBuffer instances;
uniform int partCount;
uniform mat4 viewProjection;
uniform mat4 sunViewProjection;
out vec3 worldNormal;
out vec3 worldPosition;
out vec3 baseColor;
out vec4 sunPosition;
flat out float alpha;
void main() {
    // Each copy: its parts' matrices, then its three paints (the first with its opacity).
    int base = gl_InstanceID * (partCount * 4 + 3);
    int at = base + min(int(part + 0.5), partCount - 1) * 4;
    mat4 model = mat4(texelFetch(instances, at), texelFetch(instances, at + 1),
                      texelFetch(instances, at + 2), texelFetch(instances, at + 3));
    int slot = int(paint + 0.5);
    vec4 first = texelFetch(instances, base + partCount * 4);
    vec4 tint = slot == 0 ? vec4(1.0)
                          : slot == 1 ? first : texelFetch(instances, base + partCount * 4 + slot - 1);
    alpha = first.a;
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    // The inverse transpose up to its length (the fragments normalise it): the cofactors,
    // turned round for a mirrored part.
    vec3 x = model[0].xyz, y = model[1].xyz, z = model[2].xyz;
    mat3 cofactors = mat3(cross(y, z), cross(z, x), cross(x, y));
    worldNormal = cofactors * normal * sign(dot(x, cross(y, z)));
    baseColor = color * tint.rgb;
    sunPosition = sunViewProjection * world;
    gl_Position = viewProjection * world;
}
)";

// Without lighting, a face turned from the light keeps 0.35 of its colour. With it, the sun's
// share is scaled by the shadow lookup, whose bias grows from 0.0008 for a face square to the sun
// to 0.0028 for one edge-on, where depth changes fastest across a texel. Points past the shadow
// box's far side count as lit. The fog amount is squared, so halfway between fogStart and fogEnd
// only a quarter of the fog colour is mixed in.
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
in vec3 worldNormal;
in vec3 worldPosition;
in vec3 baseColor;
in vec4 sunPosition;
flat in float alpha;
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

// Finds its matrices with the same stride as the lit shader, paints included though it reads none,
// because drawBatches fills the buffer alike for both passes.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 4) in float part;
uniform samplerBuffer instances;
uniform int partCount;
uniform mat4 sunViewProjection;
void main() {
    int at = gl_InstanceID * (partCount * 4 + 3) + min(int(part + 0.5), partCount - 1) * 4;
    mat4 model = mat4(texelFetch(instances, at), texelFetch(instances, at + 1),
                      texelFetch(instances, at + 2), texelFetch(instances, at + 3));
    gl_Position = sunViewProjection * model * vec4(position, 1.0);
}
)";

// Empty because the shadow pass needs only depth, which is written without any fragment output.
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

// Takes a pixel's points on the near and far planes back into the world; the direction between
// them is the view ray, whatever the camera's position. Directions below the horizon clamp to the
// horizon colour. The power lifts the top colour early: at direction.y 0.25 the mix is already
// about 0.47 of top.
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
    // A side of 4 on a shape whose own side is 2 gives 2. A flat side has an own size of 0, so 1
    // stands in for a division by zero.
    auto axis = [](float want, float own) { return own > 0.0f ? want / own : 1.0f; };
    return {axis(size.x, ownSize.x), axis(size.y, ownSize.y), axis(size.z, ownSize.z)};
}

glm::vec3 toGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

// A vertex is scaled first, then turned, then moved, as the matrices apply from right to left. The
// glm quaternion constructor used here takes w first.
glm::mat4 modelMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), toGlm(position));
    m *= glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
    return glm::scale(m, toGlm(scale));
}

glm::mat4 objectMatrix(const GameObject& object) {
    const Transform& t = object.transform();
    return modelMatrix(t.position(), t.rotation(), t.lossyScale());
}

// A posed part's turn and move about its pivot, in the pose's own space.
glm::mat4 partMatrix(const ModelPose::PartPose& pose) {
    // Built right to left: the pivot goes to the origin, the part turns there, then moves back
    // with the offset added. For pivot (0, 1, 0), no offset and a quarter turn about z, the point
    // (0, 2, 0) goes to (-1, 1, 0), while the pivot stays put.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), toGlm(pose.pivot + pose.offset));
    local *= glm::mat4_cast(
        glm::quat(pose.rotation.w, pose.rotation.x, pose.rotation.y, pose.rotation.z));
    return glm::translate(local, -toGlm(pose.pivot));
}

// The pose of a part: where the poses were written in the model's own order, the one at its
// index, else looked up by name.
const ModelPose::PartPose* poseOf(const ModelPose& pose, std::size_t index,
                                  const std::string& part) {
    const auto& poses = pose.poses();
    // The name is compared even on the quick path, since poses may be fewer than the parts or in
    // another order. The result can be null for a part without a pose; addModel checks for that.
    if (index < poses.size() && poses[index].part == part) return &poses[index];
    return pose.find(part);
}

void setColor(int location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

// Whether a sphere reaches into the box a view-projection sees: tested against its six
// planes, taken from the matrix's rows.
bool inView(const glm::mat4& viewProjection, const glm::vec4& sphere) {
    // glm stores columns, so the transpose makes the matrix's rows available as t[0] to t[3].
    const glm::mat4 t = glm::transpose(viewProjection);
    const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                 t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (const glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        // The planes aren't normalised, so the radius is multiplied by the normal's length instead
        // of dividing the distance. A sphere of radius 2 with its centre 1 outside a plane is
        // kept; at 3 outside it is dropped. Near a corner of the view a sphere may pass all six
        // tests and still be out of sight, which costs a draw but loses nothing visible.
        if (glm::dot(glm::vec3(plane), glm::vec3(sphere)) + plane.w < -sphere.w * length)
            return false;
    }
    return true;
}

// A mesh's bounding sphere where a model matrix puts it.
glm::vec4 worldSphere(const GpuMesh& mesh, const glm::mat4& model) {
    const glm::vec4 centre = model * glm::vec4(toGlm(mesh.boundsCentre()), 1.0f);
    // The largest axis scale keeps the sphere round the whole mesh when the scale is uneven:
    // scales of 1, 3 and 2 turn a radius of 0.5 into 1.5.
    const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
    return {glm::vec3(centre), mesh.boundsRadius() * stretch};
}

}  // namespace

// Needs a current OpenGL context, as do the destructor and render.
SceneRenderer::SceneRenderer() {
    lit_ = std::make_unique<GlProgram>("SceneRenderer", kLitVertex, kLitFragment);
    depth_ = std::make_unique<GlProgram>("SceneRenderer (shadows)", kDepthVertex, kDepthFragment);
    sky_ = std::make_unique<GlProgram>("SceneRenderer (sky)", kSkyVertex, kSkyFragment);
    // Without the lit program nothing further is made; ready then stays false and render stops
    // after clearing.
    if (!lit_->ready()) return;
    shadowMap_ = std::make_unique<ShadowMap>();
    for (std::size_t i = 0; i < primitives_.size(); ++i) {
        // The index is the enum's value, and addRenderer and collect look shapes up the same way,
        // so primitives_ must stay in the order of PrimitiveType.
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
    glGenBuffers(1, &instanceBuffer_);
    glGenTextures(1, &instanceTexture_);
    glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    // The texture is tied to the buffer object, not to its present contents, so drawBatches can
    // reload the buffer without attaching it again. In RGBA32F one texel holds one vec4, a column
    // of a matrix or a paint.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceBuffer_);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    GLint most = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &most);
    // 65536 is the least that OpenGL 3.3 allows for this limit, and it also stands in if the query
    // leaves 0.
    maxTexels_ = std::max(most, 65536);
}

SceneRenderer::~SceneRenderer() {
    if (instanceTexture_) glDeleteTextures(1, &instanceTexture_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVertexArray_) glDeleteVertexArrays(1, &skyVertexArray_);
}

// Asks only for the lit program. Shadows and sky test their own parts and are skipped on their own
// if those failed.
bool SceneRenderer::ready() const { return lit_ && lit_->ready(); }

void SceneRenderer::render(const World& world, int width, int height) {
    const Camera* camera = Camera::main(world);
    const Color background = camera ? camera->backgroundColor() : Color::black();
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reset before the early returns, so a frame that draws nothing doesn't report the last one's
    // counts.
    lastFrame_ = {};
    if (!camera) {
        if (!warnedNoCamera_) Debug::logWarning("SceneRenderer: the scene has no main camera");
        // Keeps a scene without a camera from logging the warning on each frame.
        warnedNoCamera_ = true;
        return;
    }
    // Also keeps drawAll from dividing by a height of zero.
    if (!ready() || width <= 0 || height <= 0) return;
    gather(world);
    collect(camera->transform().position());
    drawAll(*camera, lighting_, width, height);
}

SceneRenderer::Kind SceneRenderer::kindOf(const Component& component) {
    // typeid gives the object's actual class, so the casts below run once for each class and later
    // lookups are a single map search. This works because the answer depends on the class alone,
    // not on the object.
    const std::type_index type(typeid(component));
    auto it = kinds_.find(type);
    if (it != kinds_.end()) return it->second;
    // The first cast that fits decides, so a class that fits several kinds takes the earliest in
    // this chain.
    Kind kind = Kind::Other;
    if (dynamic_cast<const MeshRenderer*>(&component)) kind = Kind::Mesh;
    else if (dynamic_cast<const SkinnedMeshRenderer*>(&component)) kind = Kind::Skinned;
    else if (dynamic_cast<const NavMeshSource*>(&component)) kind = Kind::Source;
    else if (dynamic_cast<const SceneLighting*>(&component)) kind = Kind::Lighting;
    return kinds_.emplace(type, kind).first->second;
}

void SceneRenderer::gather(const World& world) {
    // One walk over the scene, each component's type looked up once: a town has tens of
    // thousands of components, and a search of them all per kind costs more than drawing.
    meshRenderers_.clear();
    // The lists hold plain pointers into the world and are valid only until its components change,
    // so they are rebuilt for each render.
    skinnedRenderers_.clear();
    sources_.clear();
    lighting_ = nullptr;
    for (const GameObject* object : world.allObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (c->destroyQueued()) continue;
            // Each static_cast below relies on kindOf having found that type with a dynamic_cast;
            // a new kind needs both places changed.
            switch (kindOf(*c)) {
                case Kind::Mesh: meshRenderers_.push_back(static_cast<const MeshRenderer*>(c.get())); break;
                case Kind::Skinned:
                    skinnedRenderers_.push_back(static_cast<const SkinnedMeshRenderer*>(c.get()));
                    break;
                case Kind::Source: sources_.push_back(static_cast<const NavMeshSource*>(c.get())); break;
                case Kind::Lighting: {
                    const auto* lighting = static_cast<const SceneLighting*>(c.get());
                    // The first enabled lighting met in the walk wins and later ones are ignored.
                    // If none is found, drawAll uses the plain light.
                    if (!lighting_ && lighting->enabled()) lighting_ = lighting;
                    break;
                }
                case Kind::Other: break;
            }
        }
    }
}

const GpuMesh& SceneRenderer::uploaded(const Model& model) {
    // Keyed by the model's address: a model must stay alive and in place while its entry exists,
    // and changes to it after the first upload don't reach the GPU copy.
    auto it = models_.find(&model);
    if (it != models_.end()) return *it->second;
    return *models_.emplace(&model, std::make_unique<GpuMesh>(model)).first->second;
}

void SceneRenderer::addModel(const GameObject& object, const Mesh& mesh, const Model& model,
                             const std::array<Color, 3>& paints, float alpha,
                             const Vector3& eye) {
    const glm::mat4 base = objectMatrix(object);
    // Taken before any matrix is added, since drawBatches reads partCount matrices in a row from
    // this index.
    const auto first = static_cast<std::uint32_t>(matrices_.size());
    const Vector3 at = object.transform().position();
    if (model.distant && model.distantFrom > 0.0f &&
        Vector3::distance(at, eye) >= model.distantFrom) {
        const GpuMesh& far = uploaded(*model.distant);
        // The distant model isn't posed, but the shader still picks a matrix by part, so the
        // object's matrix is repeated for each part. Its bounding sphere is left for collect to
        // fill in.
        matrices_.insert(matrices_.end(), static_cast<std::size_t>(far.partCount()), base);
        draws_.push_back({&far, first, paints, alpha});
        ++lastFrame_.distant;
        return;
    }
    const GpuMesh& gpu = uploaded(model);
    const ModelPose* pose = object.getComponentInParent<ModelPose>();
    // Parts turn in the pose's space: the object's own, or the one above it that poses it.
    const bool ownSpace = pose && &pose->gameObject() == &object;
    const glm::mat4 space = pose && !ownSpace ? objectMatrix(pose->gameObject()) : base;
    // Takes a vertex from the object's space into the pose's. With no turn or offset, space *
    // toSpace comes back to base, so an unmoved part stays exactly where the object is.
    const glm::mat4 toSpace = ownSpace ? glm::mat4(1.0f) : glm::inverse(space) * base;
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        // With mesh.part set, the whole model follows that one part of the pose, as when a limb is
        // an object of its own under the posed figure. Otherwise each part follows the pose of its
        // own name.
        const std::string& name = mesh.part.empty() ? model.parts[i].name : mesh.part;
        const ModelPose::PartPose* p = pose ? poseOf(*pose, i, name) : nullptr;
        matrices_.push_back(p ? space * partMatrix(*p) * toSpace : base);
    }
    // Vertices of a model without listed parts still need one matrix to be placed by.
    if (model.parts.empty()) matrices_.push_back(base);
    draws_.push_back({&gpu, first, paints, alpha});
    // Posed limbs reach a little beyond the model as built.
    draws_.back().sphere = worldSphere(gpu, base);
    // A radius of 1 becomes 1.3; without the margin inView could drop a figure at the screen's
    // edge while a stretched-out arm still shows.
    if (pose) draws_.back().sphere.w *= 1.3f;
}

void SceneRenderer::addRenderer(const GameObject& object, const Mesh& mesh,
                                PrimitiveType fallback, const Renderer& renderer,
                                const Vector3& eye) {
    const auto material = renderer.sharedMaterial();
    // Opacity comes from the material's main colour even when a model supplies its own paints;
    // without a material it is white's.
    const Color color = material ? material->color() : Color::white();
    std::array<Color, 3> paints{color, color, color};
    if (material)
        for (int slot = 1; slot <= 3; ++slot)
            paints[static_cast<std::size_t>(slot - 1)] = material->paint(slot);
    // A mesh marked as a primitive never looks for a model. Any other mesh is looked up by name,
    // and one the library doesn't have is drawn as its own size of the fallback shape.
    if (!mesh.primitive) {
        if (auto model = ModelLibrary::find(mesh.name)) {
            if (std::find(keep_.begin(), keep_.end(), model) == keep_.end()) keep_.push_back(model);
            addModel(object, mesh, *model, material ? paints : model->paints, color.a, eye);
            return;
        }
    }
    const PrimitiveType type = mesh.primitive.value_or(fallback);
    // Two factors multiply side by side: a mesh side of 4 on a shape side of 2, on an object
    // scaled by 3, gives 2 * 3 = 6.
    const Vector3 scale =
        Vector3::scale(stretch(mesh.size, Mesh::of(type).size), object.transform().lossyScale());
    // A shape squashed flat along a side it has has no normals to light it by.
    if (type != PrimitiveType::Plane && scale.x * scale.y * scale.z == 0.0f) return;
    const Transform& t = object.transform();
    addShape(*primitives_[static_cast<std::size_t>(type)],
             modelMatrix(t.position(), t.rotation(), scale), paints, color.a);
}

void SceneRenderer::addShape(const GpuMesh& mesh, const glm::mat4& model,
                             const std::array<Color, 3>& paints, float alpha) {
    // The index must be read before the matrix is pushed. Only one matrix is added, so meshes
    // given here must have a single part.
    draws_.push_back({&mesh, static_cast<std::uint32_t>(matrices_.size()), paints, alpha});
    matrices_.push_back(model);
}

void SceneRenderer::collect(const Vector3& eye) {
    // Both lists are cleared together, since each draw's firstMatrix is an index into matrices_.
    draws_.clear();
    matrices_.clear();
    for (const MeshRenderer* renderer : meshRenderers_) {
        if (!renderer->enabled()) continue;
        if (const auto* filter = renderer->getComponent<MeshFilter>())
            addRenderer(renderer->gameObject(), filter->mesh(), PrimitiveType::Cube, *renderer,
                        eye);
    }
    // Animated models without a model of their own stand as capsules of their bounds.
    for (const SkinnedMeshRenderer* renderer : skinnedRenderers_) {
        if (renderer->enabled())
            addRenderer(renderer->gameObject(), renderer->sharedMesh(), PrimitiveType::Capsule,
                        *renderer, eye);
    }
    for (const NavMeshSource* source : sources_) {
        // A source whose object has a renderer is left to that renderer, so the box isn't drawn
        // over it.
        if (!source->enabled() || !source->drawn() || source->getComponent<Renderer>()) continue;
        const NavMeshBox box = source->box();
        const bool walkable = source->kind() == NavMeshSource::Kind::Walkable;
        const Color c = walkable ? kGroundColor : kObstacleColor;
        // The box size is used directly as the scale, without stretch, so it matches the source
        // only for a cube one unit a side.
        addShape(*primitives_[static_cast<std::size_t>(PrimitiveType::Cube)],
                 modelMatrix(box.center, box.rotation, box.size), {c, c, c}, 1.0f);
    }
    // A radius of 0 marks draws that addModel's posed path didn't measure. The first matrix is
    // enough for them, as all their parts share it.
    for (Draw& d : draws_)
        if (d.sphere.w == 0.0f) d.sphere = worldSphere(*d.mesh, matrices_[d.firstMatrix]);
    // Opaque shapes go together by mesh, in the order their meshes first come; see-through
    // ones after them, in their own order, so they blend over what is behind them.
    batchOf_.clear();
    order_.resize(draws_.size());
    for (std::uint32_t i = 0; i < draws_.size(); ++i) {
        order_[i] = i;
        Draw& d = draws_[i];
        const auto batch = batchOf_.emplace(d.mesh, static_cast<std::uint32_t>(batchOf_.size()));
        // Opaque batch numbers stay below draws_.size(), since each draw adds at most one mesh;
        // see-through ones start at that size. Four draws with meshes A, B, see-through A, A get
        // 0, 1, 6, 0 and are drawn in the order 0, 3, 1, 2.
        d.batch = d.alpha >= 1.0f ? batch.first->second : static_cast<std::uint32_t>(draws_.size()) + i;
    }
    // Only the indices move, so the draws and their matrices stay where they are. A stable sort
    // keeps the copies of one mesh in the order they were collected.
    std::stable_sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return draws_[a].batch < draws_[b].batch;
    });
}

// The caller must have made the program current and set its matrices. viewProjection here serves
// only to leave out copies out of view; the shadow pass hands in the sun's, so that objects behind
// the camera can still cast shadows into its view.
void SceneRenderer::drawBatches(const GlProgram& program, const glm::mat4& viewProjection,
                                Copies which, bool counted) {
    // Unit 1 is for the instance data, because drawAll keeps the shadow map bound on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
    glUniform1i(program.uniform("instances"), 1);
    const int partCountLocation = program.uniform("partCount");
    glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
    std::size_t next = 0;
    while (next < order_.size()) {
        const Draw& lead = draws_[order_[next]];
        const GpuMesh& mesh = *lead.mesh;
        std::size_t end = next + 1;
        while (end < order_.size() && draws_[order_[end]].mesh == &mesh) ++end;
        if ((which == Copies::Opaque && lead.alpha < 1.0f) ||
            (which == Copies::SeeThrough && lead.alpha >= 1.0f)) {
            next = end;
            continue;
        }
        const int parts = mesh.partCount();
        const std::size_t stride = static_cast<std::size_t>(parts) * 4 + 3;
        // With 65536 texels and a stride of 11, one draw call holds 5957 copies. At least one is
        // allowed, so that the loop always moves on.
        const std::size_t room = std::max<std::size_t>(1, static_cast<std::size_t>(maxTexels_) / stride);
        glUniform1i(partCountLocation, parts);
        int copies = 0;
        texels_.clear();
        auto flush = [&] {
            if (copies == 0) return;
            // Gives the buffer a new store on each flush, so the buffer can be refilled within a
            // frame while earlier draws still use the old contents.
            glBufferData(GL_TEXTURE_BUFFER,
                         static_cast<GLsizeiptr>(texels_.size() * sizeof(glm::vec4)),
                         texels_.data(), GL_STREAM_DRAW);
            mesh.drawInstances(copies);
            // The shadow pass passes false, so the frame's counts cover only what is drawn to the
            // screen.
            if (counted) {
                ++lastFrame_.drawCalls;
                lastFrame_.copies += copies;
            }
            copies = 0;
            texels_.clear();
        };
        for (std::size_t k = next; k < end; ++k) {
            const Draw& d = draws_[order_[k]];
            if (!inView(viewProjection, d.sphere)) continue;
            for (int p = 0; p < parts; ++p) {
                const glm::mat4& m = matrices_[d.firstMatrix + static_cast<std::size_t>(p)];
                texels_.insert(texels_.end(), {m[0], m[1], m[2], m[3]});
            }
            // The copy's opacity travels in the fourth component of the first paint, where the lit
            // vertex shader reads it.
            texels_.emplace_back(d.paints[0].r, d.paints[0].g, d.paints[0].b, d.alpha);
            for (std::size_t slot = 1; slot < 3; ++slot)
                texels_.emplace_back(d.paints[slot].r, d.paints[slot].g, d.paints[slot].b, 1.0f);
            if (static_cast<std::size_t>(++copies) >= room) flush();
        }
        // Draws what is left after the last full load; if all copies were out of view, flush does
        // nothing.
        flush();
        next = end;
    }
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    // drawAll's last texture unbind expects unit 0 to be the active one.
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawSky(const SceneLighting& lighting, const glm::mat4& viewProjection) {
    if (!sky_->ready()) return;
    // Drawn after the opaque shapes, only where none of them is.
    glEnable(GL_DEPTH_TEST);
    // The sky's triangle lies at depth 1, the value the buffer was cleared to, so GL_LESS would
    // reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_->id());
    const glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(sky_->uniform("inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    setColor(sky_->uniform("top"), lighting.skyTop);
    setColor(sky_->uniform("horizon"), lighting.skyHorizon);
    // The core profile draws only with a vertex array bound, even though the shader makes its
    // corners from gl_VertexID alone.
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear obeys the depth mask too; left off, the next frame's depth would not be cleared.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

glm::mat4 SceneRenderer::sunViewProjection(const SceneLighting& lighting,
                                           const Camera& camera) const {
    // A sun direction near zero can't be normalised, so the sun then shines straight down; drawAll
    // uses the matching fallback.
    const Vector3 travel = lighting.sunDirection.sqrMagnitude() > 1e-6f
                               ? lighting.sunDirection.normalized()
                               : Vector3::down();
    const float reach = std::max(lighting.shadowDistance, 1.0f);
    // The box the sun sees lies ahead of the camera, on the ground.
    Vector3 ahead = Vector3::projectOnPlane(camera.transform().forward(), Vector3::up());
    if (ahead.sqrMagnitude() > 1e-6f) ahead = ahead.normalized();
    // A camera looking straight up or down leaves ahead near zero and the box stays under it.
    // Otherwise, at reach 50, the centre lies 20 units ahead and the box covers about 30 behind to
    // 70 ahead.
    Vector3 centre = camera.transform().position() + ahead * (reach * 0.4f);
    centre.y = 0.0f;
    // Moves of the box a texel at a time keep shadow edges from crawling as the camera moves.
    const float texel = 2.0f * reach / static_cast<float>(ShadowMap::kSize);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.z = std::floor(centre.z / texel) * texel;
    const float far = 4.0f * reach + 100.0f;
    // The sun's eye stands half the depth range back from the centre: reach 50 gives a far plane
    // of 300 and an eye 150 away, leaving as much room in front of the centre as behind it.
    const Vector3 eye = centre - travel * (far * 0.5f);
    // lookAt breaks down when up runs along the view, so a nearly vertical sun takes z instead.
    const glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(toGlm(eye), toGlm(centre), up);
    return glm::ortho(-reach, reach, -reach, reach, 0.1f, far) * view;
}

void SceneRenderer::drawShadows(const glm::mat4& sun) {
    if (!depth_->ready() || !shadowMap_ || !shadowMap_->ready()) return;
    GLint viewport[4];
    // Read back so that end can be given the size of the window's viewport once the map is drawn.
    glGetIntegerv(GL_VIEWPORT, viewport);
    shadowMap_->begin();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, which together with the shader's bias
    // keeps surfaces from shadowing themselves.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_->id());
    glUniformMatrix4fv(depth_->uniform("sunViewProjection"), 1, GL_FALSE, glm::value_ptr(sun));
    drawBatches(*depth_, sun, Copies::Opaque, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMap_->end(viewport[2], viewport[3]);
}

void SceneRenderer::drawAll(const Camera& camera, const SceneLighting* lighting, int width,
                            int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const std::array<float, 16> vp = CameraProjection::viewProjection(camera, aspect);
    const glm::mat4 viewProjection = glm::make_mat4(vp.data());
    // Without a lighting or a skybox camera, the colour cleared in render stays as the background.
    const bool sky = lighting && camera.clearFlags() == Camera::ClearFlags::Skybox;

    const bool shadows = lighting && lighting->shadows && shadowMap_ && shadowMap_->ready();
    const glm::mat4 sun = lighting ? sunViewProjection(*lighting, camera) : glm::mat4(1.0f);
    // Comes before the state below is set, because the pass switches to a program and viewport of
    // its own.
    if (shadows) drawShadows(sun);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // A mirrored object's negative scale reverses the winding of its triangles, which culling
    // would take for back faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target stays opaque: 0.25 over 1 gives 0.25 + 0.75
    // = 1, where the colour factors would give 0.0625 + 0.75 = 0.8125.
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
        // sunDirection is the way the light travels, so the direction towards the light is its
        // opposite.
        const Vector3 toLight = lighting->sunDirection.sqrMagnitude() > 1e-6f
                                    ? -lighting->sunDirection.normalized()
                                    : Vector3::up();
        glUniform3f(p.uniform("toLight"), toLight.x, toLight.y, toLight.z);
        setColor(p.uniform("sunColor"), lighting->sunColor);
        setColor(p.uniform("ambient"), lighting->ambient);
        // Fog takes the horizon's colour so that far objects fade into the sky behind them.
        setColor(p.uniform("fogColor"), lighting->skyHorizon);
        glUniform1f(p.uniform("fogStart"), lighting->fogStart);
        glUniform1f(p.uniform("fogEnd"), lighting->fogEnd);
        const Vector3 eye = camera.transform().position();
        glUniform3f(p.uniform("cameraPosition"), eye.x, eye.y, eye.z);
    } else {
        // The other light and fog values needn't be set, as the shader doesn't read them when
        // lighting is 0.
        glUniform3f(p.uniform("toLight"), kToLight.x, kToLight.y, kToLight.z);
    }
    // The sky behind the opaque shapes, before the see-through ones blend over it.
    drawBatches(p, viewProjection, Copies::Opaque, true);
    if (sky) {
        drawSky(*lighting, viewProjection);
        // drawSky leaves its own program in use. The lit program keeps its uniform values, so
        // making it current again is enough.
        glUseProgram(p.id());
    }
    drawBatches(p, viewProjection, Copies::SeeThrough, true);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace platform
