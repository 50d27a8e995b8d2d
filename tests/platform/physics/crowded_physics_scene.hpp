#pragma once

// A crowded scene for comparing query answers: persons (kinematic capsules) in dense knots,
// some exactly on top of each other and some on the grid's cell borders, static boxes,
// dynamic balls, triggers riding on persons and standing alone, on several layers; half the
// persons are kept for queries only, as the crowd keeps its own, the rest in Bullet's world; and a
// table of rays and sweeps into it from seeded random origins, directions and lengths.

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace testing_support {

// The pointers do not own the persons; the world does, and they are good only while it keeps those
// objects.
struct CrowdedPhysicsScene {
    std::vector<platform::GameObject*> persons;
    std::vector<platform::Vector3> spots;  // places queries start from
};

inline CrowdedPhysicsScene buildCrowdedPhysicsScene(platform::World& world, int personCount) {
    using platform::Random;
    using platform::Vector3;
    CrowdedPhysicsScene scene;
    auto& ground = world.createGameObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<platform::BoxCollider>().setSize({80.0f, 1.0f, 80.0f});
    for (int i = 0; i < 12; ++i) {
        auto& box = world.createGameObject("Box");
        box.transform().setPosition({Random::range(-20.0f, 20.0f), 1.0f, Random::range(-20.0f, 20.0f)});
        box.transform().setEulerAngles({0.0f, Random::range(0.0f, 90.0f), 0.0f});
        box.addComponent<platform::BoxCollider>().setSize(
            {Random::range(0.5f, 5.0f), 2.0f, Random::range(0.5f, 5.0f)});
        box.setLayer(i % 3 == 0 ? "Water" : "Default");
        scene.spots.push_back(box.transform().position());
    }
    const Vector3 knots[] = {{0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, -4.0f}, {-8.0f, 0.0f, 7.5f},
                             {14.0f, 0.0f, 12.0f}};
    for (int i = 0; i < personCount; ++i) {
        Vector3 p = knots[i % 4] + Vector3{Random::range(-1.5f, 1.5f), 0.0f,
                                           Random::range(-1.5f, 1.5f)};
        if (i % 10 == 3) p = scene.persons.back()->transform().position();  // on top of another
        if (i % 10 == 7) p.x = 2.0f * static_cast<float>(static_cast<int>(p.x / 2.0f));  // on a border
        auto& o = world.createGameObject("Person");
        o.transform().setPosition(p);
        auto& body = o.addComponent<platform::Rigidbody>();
        body.setIsKinematic(true);
        body.setQueriesOnly(i % 2 == 1);
        auto& capsule = o.addComponent<platform::CapsuleCollider>();
        capsule.setCenter({0.0f, 0.65f, 0.0f});
        capsule.setRadius(0.2f);
        capsule.setHeight(1.4f);
        o.setLayer(i % 7 == 0 ? "Default" : "Gajos");
        if (i % 25 == 0) {
            auto& sense = world.createGameObject("Sense");
            sense.transform().setParent(&o.transform(), false);
            sense.transform().setLocalPosition({0.0f, 1.0f, 0.4f});
            auto& sphere = sense.addComponent<platform::SphereCollider>();
            sphere.setRadius(0.5f);
            sphere.setIsTrigger(true);
            sense.setLayer("Gajos");
        }
        scene.persons.push_back(&o);
        scene.spots.push_back(p);
    }
    for (int i = 0; i < 8; ++i) {
        auto& ball = world.createGameObject("Ball");
        ball.transform().setPosition({Random::range(-10.0f, 10.0f), Random::range(1.0f, 4.0f),
                                      Random::range(-10.0f, 10.0f)});
        ball.addComponent<platform::Rigidbody>();
        ball.addComponent<platform::SphereCollider>().setRadius(Random::range(0.2f, 0.6f));
    }
    for (int i = 0; i < 4; ++i) {
        auto& zone = world.createGameObject("Zone");
        zone.transform().setPosition(knots[i] + Vector3{0.5f, 0.5f, 0.0f});
        auto& box = zone.addComponent<platform::BoxCollider>();
        box.setSize({3.0f, 1.0f, 2.0f});
        box.setIsTrigger(true);
    }
    return scene;
}

// One row of the table. The radius matters only to the sphere casts, and the line query uses its
// own fixed length instead of this one.
struct PhysicsQuery {
    platform::Vector3 origin;
    platform::Vector3 direction;
    float length = 0.0f;
    float radius = 0.0f;
    int layerMask = platform::Layers::DefaultRaycastLayers;
    platform::QueryTriggerInteraction triggers = platform::QueryTriggerInteraction::Ignore;
};

// Origins at the scene's spots (inside persons and boxes, at their feet, on cell borders) and
// around them; directions random, along the axes and zero; lengths from zero to endless.
inline std::vector<PhysicsQuery> physicsQueries(const CrowdedPhysicsScene& scene, int count) {
    using platform::Random;
    using platform::Vector3;
    const float lengths[] = {0.0f, 0.25f, 0.625f, 1.5f, 6.0f, 40.0f, platform::PhysicsWorld::Infinity};
    const Vector3 axes[] = {Vector3::forward(), Vector3::right(), -Vector3::forward(),
                            Vector3::down(), Vector3::zero()};
    // A mask of -1 has every bit set and so takes in all layers; the last one takes in a single
    // layer.
    const int masks[] = {platform::Layers::DefaultRaycastLayers, -1,
                         1 << platform::Layers::nameToLayer("Gajos")};
    std::vector<PhysicsQuery> queries;
    // The choices below go by remainders of different divisors, so that origins, directions,
    // lengths, masks and triggers meet in many combinations instead of changing together.
    for (int i = 0; i < count; ++i) {
        PhysicsQuery q;
        // The scene must have at least one spot, and the index relies on the whole-number range
        // leaving out its upper end. The draw is made even when the last case below replaces the
        // origin.
        q.origin = scene.spots[static_cast<std::size_t>(Random::range(0, static_cast<int>(scene.spots.size())))];
        switch (i % 4) {
            case 0: q.origin += Vector3::up(); break;        // inside a person
            case 1: q.origin += Vector3{0.0f, 0.05f, 0.0f}; break;  // at the feet
            case 2: q.origin += Random::insideUnitSphere() * 2.0f + Vector3::up(); break;
            default: q.origin = {2.0f * static_cast<float>(Random::range(-6, 6)), 0.8f,
                                 Random::range(-10.0f, 10.0f)}; break;  // on a cell border
        }
        // Every fifth query takes the next axis in turn: index 5 gets right, 10 backward, 20 the
        // zero vector.
        q.direction = i % 5 == 0 ? axes[(i / 5) % 5] : Random::onUnitSphere();
        // Flattening does not normalise again, so random directions come out shorter than 1. Index
        // 15 is the downward axis and becomes zero, which gives one more query without a
        // direction.
        if (i % 3 == 0) q.direction.y = 0.0f;
        q.length = lengths[static_cast<std::size_t>(i) % 7];
        q.radius = i % 6 == 0 ? 0.0f : Random::range(0.05f, 0.6f);
        // The mask changes every seven queries, just as the lengths start over, so each mask meets
        // each length.
        q.layerMask = masks[(i / 7) % 3];
        q.triggers = i % 11 == 0 ? platform::QueryTriggerInteraction::Collide
                                 : platform::QueryTriggerInteraction::Ignore;
        queries.push_back(q);
    }
    return queries;
}

// A hit written out exactly (floats in hexadecimal), so answers compare bit for bit.
inline std::string exactly(const platform::RaycastHit& hit) {
    // Large enough for two addresses and seven hexadecimal floats of about 16 characters; snprintf
    // would cut a longer text short and not write past the end.
    char text[256];
    // Variadic arguments are passed as double anyway, and widening a float is exact, so no bit is
    // lost.
    const auto f = [](float v) { return static_cast<double>(v); };
    std::snprintf(text, sizeof text, "%p %p d=%a p=(%a %a %a) n=(%a %a %a)",
                  static_cast<const void*>(hit.collider.get()),
                  static_cast<const void*>(hit.rigidbody.get()), f(hit.distance), f(hit.point.x),
                  f(hit.point.y), f(hit.point.z), f(hit.normal.x), f(hit.normal.y),
                  f(hit.normal.z));
    return text;
}

// Every answer of every query form, written out exactly.
inline std::string answersOf(const platform::PhysicsWorld& physics, const PhysicsQuery& q,
                             const platform::Rigidbody* self) {
    std::string out;
    platform::RaycastHit hit;
    // The condition is evaluated first, so the hit is filled in before it is written out, and on a
    // miss its contents are not used.
    out += physics.raycast(q.origin, q.direction, hit, q.length, q.layerMask, q.triggers)
               ? "ray " + exactly(hit)
               : "ray none";
    out += physics.raycast(q.origin, q.direction, q.length, q.layerMask, q.triggers) ? " any"
                                                                                     : " no";
    platform::RaycastHit line;
    // Three times the direction, so a zero direction asks for a line from a point to itself.
    out += physics.linecast(q.origin, q.origin + q.direction * 3.0f, line, q.layerMask, q.triggers)
               ? " line " + exactly(line)
               : " line none";
    // The hits are written in the order returned, so a different order counts as a different
    // answer.
    for (const auto& h : physics.sphereCastAll(q.origin, q.radius, q.direction, q.length,
                                               q.layerMask, q.triggers))
        out += " all " + exactly(h);
    const auto first = physics.sphereCastFirst(
        q.origin, q.radius, q.direction, q.length,
        [self](const platform::RaycastHit& h) { return h.rigidbody.get() != self; }, q.layerMask,
        q.triggers);
    out += first ? " first " + exactly(*first) : " first none";
    return out;
}

}  // namespace testing_support
