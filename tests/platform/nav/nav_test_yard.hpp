#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/quaternion.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_source.hpp"

namespace navtest {

using platform::NavMeshSource;

inline NavMeshSource& addBox(platform::World& world, const std::string& name,
                             NavMeshSource::Kind kind, const platform::Vector3& center,
                             const platform::Vector3& size, float yawDegrees = 0.0f) {
    auto& object = world.createGameObject(name);
    object.transform().setPosition(center);
    object.transform().setRotation(platform::Quaternion::euler(0.0f, yawDegrees, 0.0f));
    auto& source = object.addComponent<NavMeshSource>();
    source.setKind(kind);
    source.setSize(size);
    return source;
}

// A 30 m x 30 m yard whose ground top lies at y = 0, with a wall 2 m thick, 2 m high and
// 12 m long standing across the x axis at the origin (x in [-1, 1], z in [-6, 6]).
inline platform::NavMesh& buildYard(platform::World& world) {
    addBox(world, "Ground", NavMeshSource::Kind::Walkable, {0.0f, -0.1f, 0.0f},
           {30.0f, 0.2f, 30.0f});
    addBox(world, "Wall", NavMeshSource::Kind::Obstacle, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 12.0f});
    return platform::NavMesh::build(world);
}

// Across the ground, from p to the yard's wall (0 inside it).
inline float distanceToWall(const platform::Vector3& p) {
    const float dx = std::max(std::abs(p.x) - 1.0f, 0.0f);
    const float dz = std::max(std::abs(p.z) - 6.0f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

inline platform::NavMeshAgent& addAgent(platform::World& world, const std::string& name,
                                        const platform::Vector3& position,
                                        bool updatePosition = true) {
    auto& object = world.createGameObject(name);
    object.transform().setPosition(position);
    auto& agent = object.addComponent<platform::NavMeshAgent>();
    agent.setUpdatePosition(updatePosition);
    return agent;
}

}  // namespace navtest
