// The workers of the default town, started the way the town starts, over ten minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/population_test_support.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {
namespace {

using Estado = GajoWorker::estado;

class TownWorkersTest : public test_support::CrowdTest {
  protected:
    void startTown(std::uint64_t seed) {
        platform::Random::initState(seed);
        platform::Debug::setCaptureLimit(2000);
        ASSERT_TRUE(world.sceneManager().loadScene("Town"));
        world.step();
    }
};

TEST_F(TownWorkersTest, TheTownRunsItsThreeWorkerDefinitionsOnce) {
    startTown(1);
    ASSERT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 3u);
    std::vector<std::string> names;
    for (const auto& w : CitizenFactory::listaProdutores)
        if (w) names.push_back(w->gameObject().name());
    EXPECT_EQ(names.size(), 5u) << "two bakers, two farmers and a miller";
    const auto count = [&](const std::string& prefix) {
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("Baker"), 2);
    EXPECT_EQ(count("Farmer"), 2);
    EXPECT_EQ(count("Miller"), 1);
}

// What a delivering worker did over the run. A round trip ends when it produces again after
// a delivery. A served worker jumps back to where it was set up and walks on from there.
struct Trips {
    Estado last = Estado::BASE;
    bool delivered = false;
    bool served = false;
    int roundTrips = 0;
    int servings = 0;
    // The longest time spent on the way (to deliver or back to the base) without getting
    // a metre further.
    platform::Vector3 still;
    double stillSince = 0.0;
    double longestStill = 0.0;

    void observe(const GajoWorker& w, double now) {
        const bool serving = static_cast<bool>(w._client);
        const bool walking = w.state == Estado::ENTREGA || w.state == Estado::BASE;
        if (serving && !served && walking) ++servings;
        served = serving;
        if (w.state == Estado::TRANSACIONA) delivered = true;
        if (w.state == Estado::PRODUCAO && last != Estado::PRODUCAO && delivered) {
            delivered = false;
            ++roundTrips;
        }
        last = w.state;
        const platform::Vector3 here = w.transform().position();
        const bool onTheWay = walking && !serving;
        if (!onTheWay || platform::Vector3::distance(here, still) > 1.0f) {
            still = here;
            stillSince = now;
        }
        longestStill = std::max(longestStill, now - stillSince);
    }
};

class TownWorkersOverTenMinutes : public TownWorkersTest,
                                  public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(TownWorkersOverTenMinutes, EveryDeliveringWorkerKeepsCompletingRoundTrips) {
    startTown(GetParam());
    std::vector<GajoWorker*> carriers;
    for (const auto& w : CitizenFactory::listaProdutores)
        if (w && w->type == Profession::ProfessionType::Two_States) carriers.push_back(w.get());
    ASSERT_EQ(carriers.size(), 3u);

    constexpr double kMinutes = 10.0;
    std::vector<Trips> trips(carriers.size());
    const int frames = static_cast<int>(kMinutes * 60.0 / world.frameStep());
    for (int frame = 0; frame < frames; ++frame) {
        world.step();
        const double now = world.time().time;
        for (std::size_t i = 0; i < carriers.size(); ++i) trips[i].observe(*carriers[i], now);
    }
    for (std::size_t i = 0; i < carriers.size(); ++i) {
        const Trips& t = trips[i];
        const std::string name = carriers[i]->gameObject().name();
        std::printf("seed %llu, %s: %d round trips, served %d times on the way, longest "
                    "stand on the way %.1f s\n",
                    static_cast<unsigned long long>(GetParam()), name.c_str(), t.roundTrips,
                    t.servings, t.longestStill);
        EXPECT_GE(t.roundTrips, 1) << name;
        // Setting off takes a few seconds of turning steps, and a crowd may hold it up for
        // a while; a stuck worker stands for good.
        EXPECT_LT(t.longestStill, 60.0) << name << " stood still on its way";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TownWorkersOverTenMinutes, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace crowd
