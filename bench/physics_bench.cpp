// Ray casts and sphere sweeps per second against a town-sized scene: 300 people (kinematic
// capsules like the crowd's) and 100 static boxes on 100 m by 100 m, on a ground box; and
// against a crowd in knots. The query cases run twice: argument 0 takes candidates from the
// physics world's grid, 1 from Bullet's broadphase (the reference, the same answers).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/class_wide.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

using platform::Vector3;

constexpr int kPeople = 300;
constexpr int kBoxes = 100;
constexpr float kHalfSize = 50.0f;
constexpr int kQueries = 4096;

struct Scene {
    std::unique_ptr<platform::World> world;
    std::vector<Vector3> people;
};

void addGround(platform::World& world, float halfSize) {
    auto& ground = world.createGameObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<platform::BoxCollider>().setSize({2 * halfSize, 1.0f, 2 * halfSize});
}

// A person as the crowd makes one: a kinematic body with a capsule 1.4 m high.
platform::GameObject& addPerson(platform::World& world, const Vector3& position) {
    auto& person = world.createGameObject("Person");
    person.transform().setPosition(position);
    person.addComponent<platform::Rigidbody>().setIsKinematic(true);
    auto& capsule = person.addComponent<platform::CapsuleCollider>();
    capsule.setCenter({0.0f, 0.65f, 0.0f});
    capsule.setRadius(0.2f);
    capsule.setHeight(1.4f);
    person.setLayer("Gajos");
    return person;
}

Scene buildScene() {
    platform::resetClassWideState();
    platform::Random::initState(7);
    Scene scene;
    scene.world = std::make_unique<platform::World>();
    platform::World& world = *scene.world;
    addGround(world, kHalfSize);
    for (int i = 0; i < kBoxes; ++i) {
        auto& box = world.createGameObject("Box");
        box.transform().setPosition({platform::Random::range(-kHalfSize, kHalfSize), 1.0f,
                                     platform::Random::range(-kHalfSize, kHalfSize)});
        box.transform().setEulerAngles({0.0f, platform::Random::range(0.0f, 90.0f), 0.0f});
        box.addComponent<platform::BoxCollider>().setSize(
            {platform::Random::range(1.0f, 6.0f), 2.0f, platform::Random::range(1.0f, 6.0f)});
    }
    for (int i = 0; i < kPeople; ++i) {
        const Vector3 p{platform::Random::range(-kHalfSize, kHalfSize), 0.0f,
                        platform::Random::range(-kHalfSize, kHalfSize)};
        addPerson(world, p);
        scene.people.push_back(p);
    }
    world.runFrames(200);  // a few seconds, so the broadphase trees settle as in a real run
    return scene;
}

Vector3 horizontalDirection() {
    const platform::Vector2 d = platform::Random::insideUnitCircle();
    const Vector3 v{d.x, 0.0f, d.y};
    return v.sqrMagnitude() > 1e-6f ? v.normalized() : Vector3::forward();
}

// The crowd's late-step rays: from a person's body 1 m up, 1.25 agent radii long.
void BM_RaycastShort(benchmark::State& state) {
    Scene scene = buildScene();
    auto& physics = scene.world->service<platform::PhysicsWorld>();
    physics.setReferenceQueries(state.range(0) != 0);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < kQueries; ++i)
        rays.emplace_back(scene.people[static_cast<std::size_t>(i % kPeople)] + Vector3::up(),
                          horizontalDirection());
    std::size_t next = 0;
    int hits = 0;
    platform::RaycastHit hit;
    for (auto _ : state) {
        const auto& [origin, direction] = rays[next++ % rays.size()];
        hits += physics.raycast(origin, direction, hit, 1.25f * 0.5f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "broadphase" : "grid");
}
BENCHMARK(BM_RaycastShort)->Arg(0)->Arg(1);

// Rays across the town (an orbit camera's line of sight, a long probe), 50 m long.
void BM_RaycastLong(benchmark::State& state) {
    Scene scene = buildScene();
    auto& physics = scene.world->service<platform::PhysicsWorld>();
    physics.setReferenceQueries(state.range(0) != 0);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < kQueries; ++i)
        rays.emplace_back(Vector3{platform::Random::range(-kHalfSize, kHalfSize), 1.0f,
                                  platform::Random::range(-kHalfSize, kHalfSize)},
                          horizontalDirection());
    std::size_t next = 0;
    int hits = 0;
    platform::RaycastHit hit;
    for (auto _ : state) {
        const auto& [origin, direction] = rays[next++ % rays.size()];
        hits += physics.raycast(origin, direction, hit, 50.0f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "broadphase" : "grid");
}
BENCHMARK(BM_RaycastLong)->Arg(0)->Arg(1);

// The crowd's step-aside sweep: radius 0.5 r over 1.5 r from a person's position.
void BM_SphereCastAll(benchmark::State& state) {
    Scene scene = buildScene();
    auto& physics = scene.world->service<platform::PhysicsWorld>();
    physics.setReferenceQueries(state.range(0) != 0);
    std::vector<std::pair<Vector3, Vector3>> sweeps;
    for (int i = 0; i < kQueries; ++i)
        sweeps.emplace_back(scene.people[static_cast<std::size_t>(i % kPeople)],
                            horizontalDirection());
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto& [origin, direction] = sweeps[next++ % sweeps.size()];
        hits += physics.sphereCastAll(origin, 0.25f, direction, 0.75f).size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "broadphase" : "grid");
}
BENCHMARK(BM_SphereCastAll)->Arg(0)->Arg(1);

// One physics step of the whole scene with every person moved, as the crowd does.
void BM_PhysicsStepMovingPeople(benchmark::State& state) {
    Scene scene = buildScene();
    auto people = scene.world->findObjectsOfType<platform::Rigidbody>();
    auto& physics = scene.world->service<platform::PhysicsWorld>();
    for (auto _ : state) {
        for (auto* person : people) person->transform().translate({0.01f, 0.0f, 0.0f});
        physics.physicsStep(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepMovingPeople);

// --- a crowd in knots -----------------------------------------------------------------
// 3,000 people piled around six anchors (a third of them on the anchor itself, as placement
// leaves a large crowd), queried as the crowd queries: the late step's short rays and the
// step-aside sweep that skips the person's own body.

constexpr int kKnotPeople = 3000;

struct KnotScene {
    std::unique_ptr<platform::World> world;
    std::vector<platform::GameObject*> people;
};

KnotScene& knotScene() {
    static KnotScene scene = [] {
        platform::resetClassWideState();
        platform::Random::initState(11);
        KnotScene s;
        s.world = std::make_unique<platform::World>();
        platform::World& world = *s.world;
        addGround(world, 100.0f);
        const Vector3 anchors[] = {{0, 0, 0},   {30, 0, 10}, {-25, 0, 20},
                                   {10, 0, -30}, {-40, 0, -35}, {45, 0, 45}};
        for (int i = 0; i < kKnotPeople; ++i) {
            Vector3 p = anchors[i % 6];
            if (i % 3 != 0)
                p += Vector3{platform::Random::range(-4.0f, 4.0f), 0.0f,
                             platform::Random::range(-4.0f, 4.0f)};
            s.people.push_back(&addPerson(world, p));
        }
        world.runFrames(3);
        return s;
    }();
    return scene;
}

void BM_KnotRaycast(benchmark::State& state) {
    KnotScene& scene = knotScene();
    auto& physics = scene.world->service<platform::PhysicsWorld>();
    physics.setReferenceQueries(state.range(0) != 0);
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < kQueries; ++i)
        rays.emplace_back(scene.people[static_cast<std::size_t>(i % kKnotPeople)]->transform().position() +
                              Vector3::up(),
                          horizontalDirection());
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& [origin, direction] = rays[next++ % rays.size()];
        hits += physics.raycast(origin, direction, 1.25f * 0.5f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "broadphase" : "grid");
}
BENCHMARK(BM_KnotRaycast)->Arg(0)->Arg(1);

void BM_KnotSphereCastFirst(benchmark::State& state) {
    KnotScene& scene = knotScene();
    auto& physics = scene.world->service<platform::PhysicsWorld>();
    physics.setReferenceQueries(state.range(0) != 0);
    std::vector<std::pair<std::size_t, Vector3>> sweeps;
    for (int i = 0; i < kQueries; ++i)
        sweeps.emplace_back(static_cast<std::size_t>(i % kKnotPeople), horizontalDirection());
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        const auto& [who, direction] = sweeps[next++ % sweeps.size()];
        platform::GameObject* self = scene.people[who];
        const auto hit = physics.sphereCastFirst(
            self->transform().position() + Vector3{0.0f, 0.25f, 0.0f}, 0.25f, direction, 0.75f,
            [self](const platform::RaycastHit& h) {
                return h.rigidbody && &h.rigidbody->gameObject() != self;
            });
        hits += hit ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "broadphase" : "grid");
}
BENCHMARK(BM_KnotSphereCastFirst)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
