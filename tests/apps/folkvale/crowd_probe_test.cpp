#include "apps/folkvale/crowd_probe.hpp"

#include <gtest/gtest.h>

#include "crowd/class_wide.hpp"
#include "crowd/locomotion/gajo_worker.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/world.hpp"

namespace {

using crowd::GajoCitizen;
using State = GajoCitizen::GajoState;

class CrowdProbeTest : public ::testing::Test {
  protected:
    CrowdProbeTest() { crowd::resetClassWideState(); }
    ~CrowdProbeTest() override { crowd::resetClassWideState(); }

    // A registered citizen with a metabolism, as the factory leaves one.
    GajoCitizen& citizen(State state, float energy, float connectedness) {
        auto& o = world.createGameObject("Citizen" +
                                         std::to_string(crowd::CitizenFactory::listaGajos.size()));
        o.transform().setPosition({float(crowd::CitizenFactory::listaGajos.size()), 0, 0});
        auto& c = o.addComponent<GajoCitizen>();
        auto& m = o.addComponent<crowd::Metabolism>();
        m.energy = energy;
        m.connectedness = connectedness;
        c.metabolism = m;
        c.iEstado = state;
        c.id = static_cast<int>(crowd::CitizenFactory::listaGajos.size());
        crowd::CitizenFactory::listaGajos.emplace_back(c);
        return c;
    }

    platform::World world;
};

TEST_F(CrowdProbeTest, CountsTheLivingAndTheirMetabolismAndSkipsEmptySlots) {
    citizen(State::VIVO, 10.0f, 2.0f);
    citizen(State::VIVO, 4.0f, 6.0f);
    citizen(State::ZOMBIE, -1.0f, 100.0f);
    crowd::CitizenFactory::listaGajos.emplace_back(nullptr);  // a removed citizen's slot
    auto& well = world.createGameObject("AnchorWell");
    well.transform().setPosition({-8, 0, 3});
    crowd::CitizenFactory::anchors_Production = {well, nullptr};
    folkvale::CrowdProbe probe(world);
    const auto s = probe.sample(5.0);
    EXPECT_DOUBLE_EQ(s.gameTime, 5.0);
    EXPECT_EQ(s.citizensAlive, 2);
    EXPECT_EQ(s.zombies, 1);
    EXPECT_DOUBLE_EQ(s.energyMean, 7.0);
    EXPECT_DOUBLE_EQ(s.energyMin, 4.0);
    EXPECT_DOUBLE_EQ(s.connectednessMean, 4.0);
    EXPECT_EQ(probe.citizensCreated(), 4);
    const auto view = probe.view();
    ASSERT_EQ(view.people.size(), 3u);
    EXPECT_EQ(view.people[2].activity, folkvale::Activity::Zombie);
    EXPECT_FLOAT_EQ(view.people[1].position.x, 1.0f);
    ASSERT_EQ(view.anchors.size(), 1u);  // an empty anchor slot is left off the map
    EXPECT_EQ(view.anchors[0].name, "AnchorWell");
    EXPECT_FLOAT_EQ(view.anchors[0].position.z, 3.0f);
}

TEST_F(CrowdProbeTest, WorkersShowTheirStockAndTheirPlaces) {
    for (float x : {3.0f, 9.0f}) {
        auto& o = world.createGameObject("Baker");
        o.transform().setPosition({x, 0, -2});
        auto& w = o.addComponent<crowd::GajoWorker>();
        w.chemicals({100.0f, 40.0f, x});
        crowd::CitizenFactory::listaProdutores.emplace_back(w);
    }
    crowd::CitizenFactory::listaProdutores.emplace_back(nullptr);
    folkvale::CrowdProbe probe(world);
    EXPECT_DOUBLE_EQ(probe.sample(0.0).workerStock, 140.0 + 3.0 + 140.0 + 9.0);
    const auto view = probe.view();
    ASSERT_EQ(view.workers.size(), 2u);
    EXPECT_EQ(view.workers[0].name, "Baker");
    EXPECT_FLOAT_EQ(view.workers[1].position.x, 9.0f);
}

TEST_F(CrowdProbeTest, NoLivingCitizenGivesZeroMeans) {
    citizen(State::ZOMBIE, -1.0f, 3.0f);
    folkvale::CrowdProbe probe(world);
    const auto s = probe.sample(0.0);
    EXPECT_EQ(s.citizensAlive, 0);
    EXPECT_DOUBLE_EQ(s.energyMean, 0.0);
    EXPECT_DOUBLE_EQ(s.energyMin, 0.0);
    EXPECT_DOUBLE_EQ(s.connectednessMean, 0.0);
}

TEST_F(CrowdProbeTest, ARebirthIsAZombieFoundAliveAtTheNextFrame) {
    auto& a = citizen(State::VIVO, 1.0f, 1.0f);
    auto& b = citizen(State::VIVO, 1.0f, 1.0f);
    folkvale::CrowdProbe probe(world);
    probe.observeFrame();
    a.iEstado = State::ZOMBIE;
    probe.observeFrame();
    a.iEstado = State::VIVO;  // reborn
    b.iEstado = State::ZOMBIE;
    probe.observeFrame();
    EXPECT_EQ(probe.sample(1.0).rebirths, 1);
    b.iEstado = State::VIVO;
    probe.observeFrame();
    probe.observeFrame();
    EXPECT_EQ(probe.sample(2.0).rebirths, 2);
}

TEST_F(CrowdProbeTest, TheStatisticsLineIsTheLogsOwnAndIsGivenBack) {
    citizen(State::VIVO, 1.0f, 1.0f);
    citizen(State::VIVO, 1.0f, 1.0f);
    world.runFrames(3);
    // Without a statistics log in the scene, its words all the same.
    std::string line;
    const auto indices = folkvale::CrowdProbe::writeIndices(world, &line);
    const std::string expected =
        crowd::Log::indicesLine(static_cast<float>(world.time().time), indices);
    EXPECT_EQ(line, expected);
    EXPECT_EQ(platform::Debug::count(expected), 1u);

    // With one, the log writes it.
    world.createGameObject("Stats").addComponent<crowd::Log>();
    world.step();
    line.clear();
    folkvale::CrowdProbe::writeIndices(world, &line);
    EXPECT_EQ(line, crowd::Log::indicesLine(static_cast<float>(world.time().time),
                                            crowd::Log::computeIndices()));
    EXPECT_EQ(platform::Debug::count(line), 1u);
}

}  // namespace
