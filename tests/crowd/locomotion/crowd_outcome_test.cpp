// The crowd's fast paths (grid queries, cached lookups, dense dispatch) may change only the
// speed: the same seed must leave every citizen where the plain engine left it. The digests
// below were taken from the engine before those paths existed; a change meant to alter the
// crowd's behaviour takes new ones from a build of that change without them (the failing
// test prints the digest it got).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>

#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animation_system.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/threads/threads.hpp"

namespace crowd {
namespace {

using platform::Random;

// FNV-1a over the bytes fed to it.
class Digest {
  public:
    template <class T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    void add(const std::string& text) {
        for (char c : text) add(c);
        add(text.size());
    }
    void add(const platform::Vector3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

struct Case {
    const char* name;
    int citizens;  // made at once after the first frame; 0 keeps the town's own start
    double seconds;
    std::uint64_t expected;
    // From how many animators they evaluate ahead on the threads (0: the engine's default),
    // so that a small town takes the path of a large one.
    std::size_t evaluateAheadFrom = 0;
};

class FreshCrowd : public ::testing::Test {
  protected:
    FreshCrowd() {
        resetClassWideState();
        registerComponentTypes();
    }
    ~FreshCrowd() override { resetClassWideState(); }
};

class CrowdOutcomeTest : public FreshCrowd, public ::testing::WithParamInterface<Case> {};

// Everything the crowd did that a later frame or a report can see: where each citizen
// stands and faces, its state, its agent and animation, how many draws were taken, and
// every line of the debug log.
std::uint64_t outcome(const platform::World& world) {
    Digest d;
    d.add(world.time().frameCount);
    d.add(Random::drawCount());
    d.add(CitizenFactory::listaGajos.size());
    for (const auto& c : CitizenFactory::listaGajos) {
        d.add(c != nullptr);
        if (!c) continue;
        d.add(c->iEstado);
        d.add(c->transform().position());
        const platform::Quaternion r = c->transform().rotation();
        d.add(r.x);
        d.add(r.y);
        d.add(r.z);
        d.add(r.w);
        if (const auto* agent = c->getComponent<platform::NavMeshAgent>()) {
            d.add(agent->nextPosition());
            d.add(agent->velocity());
            d.add(agent->destination());
        }
        if (const auto* an = c->getComponent<platform::Animator>()) {
            d.add(an->speed());
            d.add(an->getCurrentAnimatorStateInfo(0).fullPathHash);
        }
    }
    for (const auto& e : platform::Debug::captured()) {
        d.add(static_cast<int>(e.level));
        d.add(e.text);
    }
    return d.value();
}

// A scripted run of the default town; the digest of what the crowd did.
std::uint64_t runTown(const Case& c) {
    Random::initState(11);
    platform::World world;
    world.setFrameStep(1.0f / 60.0f);
    world.sceneManager().loadScene("Town");
    if (c.evaluateAheadFrom > 0)
        world.service<platform::AnimationSystem>().setEvaluateAheadFrom(c.evaluateAheadFrom);
    world.step();
    if (c.citizens > 0) {
        CitizenFactory::quantity_Production = 0;
        world.runFor(0.1);
        for (int k = static_cast<int>(CitizenFactory::listaGajos.size()); k < c.citizens; ++k)
            CitizenFactory::criaGajo_Producao(world, k, CitizenFactory::anchorRadius_Production);
    }
    world.runFor(c.seconds);
    EXPECT_GT(CitizenFactory::listaGajos.size(), 0u);
    return outcome(world);
}

const Case kTowns[] = {Case{"DefaultStart", 0, 40.0, 0xa28adf777cb5000eull},
                       Case{"CrowdedAnchors", 500, 8.0, 0xf092a73817e3bb9dull},
                       // The same crowd with its root motion's ground worked out ahead.
                       Case{"CrowdedAnchorsEvaluatedAhead", 500, 8.0, 0xf092a73817e3bb9dull, 1}};

TEST_P(CrowdOutcomeTest, TheSameSeedLeavesTheCrowdExactlyWhereThePlainEngineLeftIt) {
    const Case& c = GetParam();
    const std::uint64_t got = runTown(c);
    EXPECT_EQ(got, c.expected) << std::hex << got;
}

INSTANTIATE_TEST_SUITE_P(Towns, CrowdOutcomeTest, ::testing::ValuesIn(kTowns),
                         [](const auto& info) { return std::string(info.param.name); });

// The same runs with the work spread over a given number of threads (the parallel passes
// run only with more than one).
class CrowdOutcomeOnThreadsTest : public FreshCrowd,
                                  public ::testing::WithParamInterface<std::tuple<Case, int>> {
  protected:
    ~CrowdOutcomeOnThreadsTest() override { platform::Threads::setCount(0); }
};

TEST_P(CrowdOutcomeOnThreadsTest, AnyThreadCountLeavesTheCrowdWhereThePlainEngineLeftIt) {
    const auto& [c, threads] = GetParam();
    platform::Threads::setCount(threads);
    const std::uint64_t got = runTown(c);
    EXPECT_EQ(got, c.expected) << std::hex << got;
}

INSTANTIATE_TEST_SUITE_P(Towns, CrowdOutcomeOnThreadsTest,
                         ::testing::Combine(::testing::ValuesIn(kTowns), ::testing::Values(1, 3, 4, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_threads" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace crowd
