#include "platform/window/scene_renderer.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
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
#include "platform/render/skinned_mesh_renderer.hpp"
#include "platform/window/gl.hpp"
#include "platform/window/primitive_geometry.hpp"

namespace platform {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
void main() {
    worldNormal = mat3(transpose(inverse(model))) * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
uniform vec4 color;
uniform vec3 toLight;
in vec3 worldNormal;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(worldNormal), toLight), 0.0);
    fragColor = vec4(color.rgb * (0.35 + 0.65 * diffuse), color.a);
}
)";

// A sun high over the scene, a little from the left and behind the usual viewpoint.
const Vector3 kToLight = Vector3{-0.35f, 1.0f, -0.45f}.normalized();

unsigned compile(unsigned kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Debug::logError(std::string("SceneRenderer: a shader did not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned link(unsigned vertex, unsigned fragment) {
    const unsigned program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Debug::logError(std::string("SceneRenderer: the shaders did not link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// How much a shape at its own size is stretched to a mesh's size; flat sides stay flat.
Vector3 stretch(const Vector3& size, const Vector3& ownSize) {
    auto axis = [](float want, float own) { return own > 0.0f ? want / own : 1.0f; };
    return {axis(size.x, ownSize.x), axis(size.y, ownSize.y), axis(size.z, ownSize.z)};
}

glm::mat4 modelMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(position.x, position.y, position.z));
    m *= glm::mat4_cast(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
    return glm::scale(m, glm::vec3(scale.x, scale.y, scale.z));
}

}  // namespace

SceneRenderer::SceneRenderer() {
    const unsigned vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex && fragment) program_ = link(vertex, fragment);
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (!program_) return;
    modelLocation_ = glGetUniformLocation(program_, "model");
    viewProjectionLocation_ = glGetUniformLocation(program_, "viewProjection");
    colorLocation_ = glGetUniformLocation(program_, "color");
    lightLocation_ = glGetUniformLocation(program_, "toLight");

    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const PrimitiveGeometry geometry = PrimitiveGeometry::of(static_cast<PrimitiveType>(i));
        std::vector<float> interleaved;
        interleaved.reserve(geometry.positions.size() * 6);
        for (std::size_t v = 0; v < geometry.positions.size(); ++v) {
            const Vector3& p = geometry.positions[v];
            const Vector3& n = geometry.normals[v];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        Shape& s = shapes_[i];
        s.vertexCount = static_cast<int>(geometry.positions.size());
        glGenVertexArrays(1, &s.vertexArray);
        glBindVertexArray(s.vertexArray);
        glGenBuffers(1, &s.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    }
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (Shape& s : shapes_) {
        if (s.buffer) glDeleteBuffers(1, &s.buffer);
        if (s.vertexArray) glDeleteVertexArrays(1, &s.vertexArray);
    }
    if (program_) glDeleteProgram(program_);
}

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
    collect(world);
    drawAll(*camera, width, height);
}

void SceneRenderer::collect(const World& world) {
    draws_.clear();
    auto add = [this](const GameObject& object, const Mesh& mesh, PrimitiveType fallback,
                      const Renderer& renderer) {
        const PrimitiveType type = mesh.primitive.value_or(fallback);
        const Vector3 scale = Vector3::scale(stretch(mesh.size, Mesh::of(type).size),
                                             object.transform().lossyScale());
        const auto material = renderer.sharedMaterial();
        draws_.push_back({type, object.transform().position(), object.transform().rotation(), scale,
                          material ? material->color() : Color::white()});
    };
    for (const MeshRenderer* renderer : world.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        if (const auto* filter = renderer->getComponent<MeshFilter>())
            add(renderer->gameObject(), filter->mesh(), PrimitiveType::Cube, *renderer);
    }
    // Animated models (people, roosters) stand as capsules of their bounds.
    for (const SkinnedMeshRenderer* renderer : world.findObjectsOfType<SkinnedMeshRenderer>()) {
        if (renderer->enabled())
            add(renderer->gameObject(), renderer->sharedMesh(), PrimitiveType::Capsule, *renderer);
    }
    for (const NavMeshSource* source : world.findObjectsOfType<NavMeshSource>()) {
        if (!source->enabled() || source->getComponent<Renderer>()) continue;
        const NavMeshBox box = source->box();
        const bool walkable = source->kind() == NavMeshSource::Kind::Walkable;
        draws_.push_back({PrimitiveType::Cube, box.center, box.rotation, box.size,
                          walkable ? kGroundColor : kObstacleColor});
    }
    // Opaque shapes first, so see-through ones blend over what is behind them.
    std::stable_partition(draws_.begin(), draws_.end(),
                          [](const Draw& d) { return d.color.a >= 1.0f; });
}

void SceneRenderer::drawAll(const Camera& camera, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const std::array<float, 16> viewProjection = CameraProjection::viewProjection(camera, aspect);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, viewProjection.data());
    glUniform3f(lightLocation_, kToLight.x, kToLight.y, kToLight.z);
    for (const Draw& d : draws_) {
        // A shape squashed flat along a side it has has no normals to light it by.
        if (d.shape != PrimitiveType::Plane && d.scale.x * d.scale.y * d.scale.z == 0.0f) continue;
        const glm::mat4 model = modelMatrix(d.position, d.rotation, d.scale);
        glUniformMatrix4fv(modelLocation_, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4f(colorLocation_, d.color.r, d.color.g, d.color.b, d.color.a);
        const Shape& s = shape(d.shape);
        glBindVertexArray(s.vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, s.vertexCount);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace platform
