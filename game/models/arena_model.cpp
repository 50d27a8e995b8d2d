/*
 * Builds the arena's meshes from boxes, cylinders and a sphere, with no input, so repeated calls
 * give the same shapes. Each method gathers its pieces in one builder and returns them as a
 * single-part model.
 */
#include "game/models/arena_model.hpp"

#include <cmath>

#include "platform/core/mathf.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/models/street_models.hpp"
#include "platform/render/mesh_builder.hpp"

namespace game {

using platform::MeshBuilder;
using platform::Quaternion;
using platform::Vector3;

platform::Model ArenaModel::ring() {
    const MeshBuilder::Look sand{{0.86f, 0.74f, 0.52f, 1}};
    const MeshBuilder::Look grass{{0.36f, 0.56f, 0.28f, 1}};
    const MeshBuilder::Look post{{0.45f, 0.28f, 0.14f, 1}};
    const MeshBuilder::Look rail{{0.62f, 0.42f, 0.22f, 1}};
    const MeshBuilder::Look seat{{0.55f, 0.36f, 0.2f, 1}};
    MeshBuilder b("body");
    // The slab's centre lies half its thickness down, which puts the top of the grass at height 0;
    // the sand reaches 0.05 and so shows above it.
    b.box({0, -0.05f, 0}, {80.0f, 0.1f, 80.0f}, grass);
    b.cylinder({0, 0.02f, 0}, RingRadius, 0.06f, sand, 40);
    const int posts = 32;
    for (int i = 0; i < posts; ++i) {
        const float a0 = 2.0f * platform::Mathf::PI * static_cast<float>(i) / posts;
        // The next post's angle. For the last post it comes to a full turn, which is the first
        // post again, so the rails close the circle.
        const float a1 = 2.0f * platform::Mathf::PI * static_cast<float>(i + 1) / posts;
        const Vector3 p0{std::cos(a0) * RingRadius, 0, std::sin(a0) * RingRadius};
        const Vector3 p1{std::cos(a1) * RingRadius, 0, std::sin(a1) * RingRadius};
        b.box(p0 + Vector3{0, 0.55f, 0}, {0.14f, 1.1f, 0.14f}, post, 0.02f);
        const Vector3 middle = (p0 + p1) * 0.5f;
        // The rails are straight chords between neighbouring posts, about 0.9 long with 32 posts
        // at radius 4.6.
        const float length = Vector3::distance(p0, p1);
        const Quaternion along = Quaternion::lookRotation(p1 - p0);
        for (float y : {0.45f, 0.95f})
            b.box(middle + Vector3{0, y, 0}, {0.06f, 0.12f, length}, rail, 0.01f, along);
    }
    // Stands behind the ring, facing it.
    for (int step = 0; step < 4; ++step) {
        // Each row is as deep as the 1.2 between rows, so they touch. All stand on the ground: the
        // first is 0.8 high at z 7.6, the last 4.4 high at z 11.2.
        const float z = RingRadius + 3.0f + 1.2f * static_cast<float>(step);
        b.box({0, 0.4f + 0.6f * static_cast<float>(step), z}, {26.0f, 0.8f + 1.2f * static_cast<float>(step), 1.2f},
              seat, 0.04f);
    }
    // The trees stand at x -16, -8, 8 and 16, behind the last row.
    for (float x : {-10.0f, -5.0f, 5.0f, 10.0f})
        platform::StreetModels::tree(b, {x * 1.6f, 0, RingRadius + 10.0f}, 1.4f);
    return platform::Model::of(b.build());
}

platform::Model ArenaModel::hitBurst() {
    const MeshBuilder::Look core{{1.0f, 0.97f, 0.75f, 1}};
    const MeshBuilder::Look spark{{1.0f, 0.72f, 0.15f, 1}};
    MeshBuilder b("body");
    b.sphere({0, 0, 0}, {0.22f, 0.22f, 0.22f}, core, 8);
    // Sparks in a ring facing the camera and a few towards it, fixed so every hit looks alike.
    const int sparks = 10;
    for (int i = 0; i < sparks; ++i) {
        const float a = 2.0f * platform::Mathf::PI * static_cast<float>(i) / sparks;
        const Vector3 out{std::cos(a), std::sin(a), (i % 3 == 0) ? -0.5f : 0.0f};
        // Long and short sparks alternate. The centre below lies half a length beyond 0.2, so the
        // flat ones start at 0.2 and end at 0.7 or 0.52.
        const float length = (i % 2 == 0) ? 0.5f : 0.32f;
        b.box(out * (0.2f + length * 0.5f), {0.07f, 0.07f, length}, spark, 0.0f,
              Quaternion::lookRotation(out));
    }
    return platform::Model::of(b.build());
}

}  // namespace game
