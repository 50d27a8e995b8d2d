// A small town started the way a scene starts, left to live for a while: every citizen
// thinks and acts, and the run stays sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/town_fixture.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_manager.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::LogLevel;

const char* kTownScene = R"({"objects": [
    {"name": "Ground", "position": [0, -0.1, 0],
     "components": [{"type": "NavMeshSource", "kind": "walkable", "size": [60, 0.2, 60]}]},
    {"name": "Anchor A", "position": [-8, 0, 0]},
    {"name": "Anchor B", "position": [8, 0, 0]},
    {"name": "Bakery", "position": [0, 0, 10]},
    {"name": "Population", "components": [{"type": "PopulationManager",
        "quantity": 40, "influenceRadius": 4, "heightAnchors": 2,
        "templatesCitizens": ["templates/Citizen"], "templatesChildren": [],
        "anchors": ["Anchor A", "Anchor B"], "KeyPointsWorkers": ["Bakery"],
        "workersDB": {"list": [{"type": "One_State", "count": 2, "actor": "templates/Baker",
                                "baseAnchor": "Bakery", "radiusAttraction": 2}]}}]}
]})";

class CrowdRunTest : public test_support::CrowdTest {
  protected:
    void loadTown() {
        std::vector<std::string> errors;
        auto scene = platform::SceneDescription::parse(kTownScene, "town", errors);
        ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
        world.sceneManager().load(*scene);
    }

    static bool inLink(const GajoCitizen& g) {
        const InteractionHandler* h = g.behavior ? g.behavior->Interacao() : nullptr;
        return h && h->interactionState != InteractionHandler::InteractionState::NEPIA;
    }

    test_support::TownAssets assets;
};

TEST_F(CrowdRunTest, ATownOfFortyLivesTenMinutesWithSoundStateAndEveryKindOfDecision) {
    platform::Random::initState(2024);
    loadTown();
    std::map<std::string, int> labels;
    int ticksSeen = 0;
    // Frames since each citizen's link began, and the longest link seen.
    std::vector<int> linkedSince;
    int longestLink = 0;
    std::vector<std::int32_t> lastTime;
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
        world.step();
        // Count each tick's snapshot label once: the emotional update counts the ticks.
        for (const auto& slot : CitizenFactory::listaGajos) {
            GajoCitizen* g = slot.get();
            if (!g || !g->behavior) continue;
            const auto index = static_cast<std::size_t>(g->id);
            if (lastTime.size() <= index) lastTime.resize(index + 1, 0);
            if (g->behavior->time != lastTime[index]) {
                lastTime[index] = g->behavior->time;
                ++labels[g->behavior->snapshot.action];
                ++ticksSeen;
            }
            ASSERT_TRUE(g->transform().position().isFinite()) << g->id << " at frame " << frame;
            if (linkedSince.size() <= index) linkedSince.resize(index + 1, -1);
            if (!inLink(*g)) {
                linkedSince[index] = -1;
            } else {
                if (linkedSince[index] < 0) linkedSince[index] = frame;
                longestLink = std::max(longestLink, frame - linkedSince[index]);
            }
        }
    }

    EXPECT_EQ(CitizenFactory::listaGajos.size(), 40u);
    EXPECT_EQ(CitizenFactory::listaProdutores.size(), 2u);
    EXPECT_GT(ticksSeen, 40 * 200);
    for (const auto& e : Debug::captured()) EXPECT_NE(e.level, LogLevel::Exception) << e.text;

    // A link lasts at most twice its interval (10 s at most) and a second: none is left
    // hanging.
    EXPECT_LT(longestLink, 60 * 22);
    // A link still running at the end is held by both sides.
    for (const auto& slot : CitizenFactory::listaGajos) {
        GajoCitizen* g = slot.get();
        if (!g || !g->behavior || !inLink(*g)) continue;
        GajoCitizen* partner = g->behavior->Interacao()->interactingPartner();
        if (!partner || !partner->behavior) continue;  // a worker, or a partner torn down
        EXPECT_EQ(partner->behavior->Interacao()->interactingPartner(), g) << g->id;
    }
    // The registry holds every citizen once, at the place of its registration number.
    for (std::size_t i = 0; i < CitizenFactory::listaGajos.size(); ++i) {
        GajoCitizen* g = CitizenFactory::listaGajos[i].get();
        ASSERT_TRUE(g);
        EXPECT_EQ(static_cast<std::size_t>(g->id), i);
    }

    std::string counts;
    for (const auto& [label, n] : labels) counts += "  " + label + ": " + std::to_string(n) + "\n";
    std::printf("Snapshot actions over the run:\n%s", counts.c_str());
    EXPECT_GE(labels.size(), 3u) << counts;
}

}  // namespace
}  // namespace crowd
