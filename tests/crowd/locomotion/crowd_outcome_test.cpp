// The crowd's fast paths (grid queries, cached lookups, dense dispatch) may change only the
// speed: the same seed must leave every citizen where the plain engine left it. The digests
// below were taken from the engine before those paths existed; a change meant to alter the
// crowd's behaviour takes new ones from a build of that change without them (the failing
// test prints the digest it got).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "crowd/class_wide.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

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
};

class CrowdOutcomeTest : public ::testing::TestWithParam<Case> {
  protected:
    CrowdOutcomeTest() {
        resetClassWideState();
        registerComponentTypes();
    }
    ~CrowdOutcomeTest() override { resetClassWideState(); }
};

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

TEST_P(CrowdOutcomeTest, TheSameSeedLeavesTheCrowdExactlyWhereThePlainEngineLeftIt) {
    const Case& c = GetParam();
    Random::initState(11);
    platform::World world;
    world.setFrameStep(1.0f / 60.0f);
    world.sceneManager().loadScene("Town");
    world.step();
    if (c.citizens > 0) {
        CitizenFactory::quantity_Production = 0;
        world.runFor(0.1);
        for (int k = static_cast<int>(CitizenFactory::listaGajos.size()); k < c.citizens; ++k)
            CitizenFactory::criaGajo_Producao(world, k, CitizenFactory::anchorRadius_Production);
    }
    world.runFor(c.seconds);
    ASSERT_GT(CitizenFactory::listaGajos.size(), 0u);
    EXPECT_EQ(outcome(world), c.expected) << std::hex << outcome(world);
}

INSTANTIATE_TEST_SUITE_P(Towns, CrowdOutcomeTest,
                         ::testing::Values(Case{"DefaultStart", 0, 40.0, 0xa28adf777cb5000eull},
                                           Case{"CrowdedAnchors", 500, 8.0, 0xf092a73817e3bb9dull}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace crowd
