// The bodies kept for queries only are synced on the pool at each step: any thread count
// leaves every body, velocity and query answer where one thread leaves them.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/threads/threads.hpp"
#include "tests/platform/physics/crowded_physics_scene.hpp"
#include "platform/class_wide.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

std::string exactly(const Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%a %a %a)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

// The answers name colliders and bodies by address: each address becomes the number of its
// first appearance, so answers of two worlds compare.
std::vector<std::string> byFirstAppearance(const std::vector<std::string>& lines) {
    std::map<std::string, int> numbers;
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string renamed;
        for (std::size_t i = 0; i < line.size();) {
            if (line.compare(i, 2, "0x") != 0) {
                renamed += line[i++];
                continue;
            }
            std::size_t end = i + 2;
            while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) ++end;
            const std::string token = line.substr(i, end - i);
            const bool number = end < line.size() && (line[end] == '.' || line[end] == 'p');
            renamed += number ? token
                              : "#" + std::to_string(numbers.emplace(token, static_cast<int>(numbers.size()))
                                                         .first->second);
            i = end;
        }
        out.push_back(std::move(renamed));
    }
    return out;
}

// The crowded scene's persons walking and turning for some steps (some standing still, some
// turning only, a sync between steps once), in a world of its own on the given threads: every
// person's velocities after each step, then the queries' answers.
std::vector<std::string> walk(int threads) {
    resetClassWideState();
    Threads::setCount(threads);
    Random::initState(31);
    World world;
    const auto scene = testing_support::buildCrowdedPhysicsScene(world, 600);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 12; ++frame) {
        for (std::size_t i = 0; i < scene.persons.size(); ++i) {
            Transform& t = scene.persons[i]->transform();
            if (i % 5 != 1) t.translate({Random::range(-0.1f, 0.1f), 0.0f, 0.05f});
            if (i % 3 == 0) t.rotate({0.0f, Random::range(-20.0f, 20.0f), 0.0f});
        }
        if (frame == 6) world.service<PhysicsWorld>().syncTransforms();
        world.step();
        for (const GameObject* p : scene.persons) {
            const Rigidbody& body = *p->getComponent<Rigidbody>();
            seen.push_back(exactly(body.velocity()) + exactly(body.angularVelocity()));
        }
    }
    const auto& physics = world.service<PhysicsWorld>();
    const auto queries = testing_support::physicsQueries(scene, 300);
    for (std::size_t i = 0; i < queries.size(); ++i)
        seen.push_back(testing_support::answersOf(
            physics, queries[i], scene.persons[i % scene.persons.size()]->getComponent<Rigidbody>()));
    resetClassWideState();
    return byFirstAppearance(seen);
}

TEST(PhysicsSyncThreadTest, AnyThreadCountSyncsThePersonsAsOneThreadDoes) {
    const std::vector<std::string> one = walk(1);
    for (const int threads : {3, 8}) {
        SCOPED_TRACE(threads);
        const std::vector<std::string> many = walk(threads);
        ASSERT_EQ(many.size(), one.size());
        for (std::size_t i = 0; i < one.size(); ++i) ASSERT_EQ(many[i], one[i]) << "line " << i;
    }
}

}  // namespace
}  // namespace platform
