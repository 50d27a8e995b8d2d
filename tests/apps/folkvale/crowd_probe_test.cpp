/*
 * Builds small crowds by hand and checks what the crowd probe reports about them: samples, map
 * view, agent rows, extremes and the statistics line. The crowd is held in class-wide lists on
 * CitizenFactory rather than in the world, so a test fills those lists, makes a probe over its
 * world and compares the answers with hand-computed values. Because the lists outlive a single
 * test, the fixture resets them at both ends. The event test makes its probe before it emits
 * anything, then takes samples in turn, since each one closes an interval.
 */
#include "apps/folkvale/crowd_probe.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/events/crowd_events.hpp"
#include "crowd/population/dna.hpp"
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
    // The reset here gives a test empty lists even if code run earlier in the same process left
    // entries behind.
    CrowdProbeTest() { crowd::resetClassWideState(); }
    // The destructor body runs before the world member is destroyed, so the class-wide lists are
    // reset while the objects they refer to still exist.
    ~CrowdProbeTest() override { crowd::resetClassWideState(); }

    // A registered citizen with a metabolism, as the factory leaves one.
    GajoCitizen& citizen(State state, float energy, float connectedness) {
        auto& o = world.createGameObject("Citizen" +
                                         std::to_string(crowd::CitizenFactory::listaGajos.size()));
        // The list size before the append serves as the x position, so a person can be recognised
        // in a view by where it stands: the second entry is at x = 1. Empty slots count towards
        // the size too.
        o.transform().setPosition({float(crowd::CitizenFactory::listaGajos.size()), 0, 0});
        auto& c = o.addComponent<GajoCitizen>();
        auto& m = o.addComponent<crowd::Metabolism>();
        m.energy = energy;
        m.connectedness = connectedness;
        c.metabolism = m;
        c.iEstado = state;
        c.id = static_cast<int>(crowd::CitizenFactory::listaGajos.size());
        // Appended last, because name, position and id read the list size and must agree: the
        // first citizen gets 0 for each of them.
        crowd::CitizenFactory::listaGajos.emplace_back(c);
        return c;
    }

    platform::World world;
};

TEST_F(CrowdProbeTest, CountsTheLivingAndTheirMetabolismAndSkipsEmptySlots) {
    citizen(State::VIVO, 10.0f, 2.0f);
    citizen(State::VIVO, 4.0f, 6.0f);
    // The zombie's values would show if it were counted among the living: the lowest energy would
    // be -1 instead of 4, and the mean connectedness (2 + 6 + 100) / 3 = 36 instead of 4.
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
    EXPECT_DOUBLE_EQ(s.energyMean.value(), 7.0);
    EXPECT_DOUBLE_EQ(s.energyMin.value(), 4.0);
    EXPECT_DOUBLE_EQ(s.connectednessMean.value(), 4.0);
    // Three citizens and the emptied slot make 4, so a removed citizen still counts as created,
    // while the people in the view below number 3.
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
        // The x value doubles as the third chemical, so the two workers hold different stocks, 143
        // and 149, and a sum that took one of them twice would not match.
        w.chemicals({100.0f, 40.0f, x});
        crowd::CitizenFactory::listaProdutores.emplace_back(w);
    }
    crowd::CitizenFactory::listaProdutores.emplace_back(nullptr);
    folkvale::CrowdProbe probe(world);
    // The stock is one total over the workers, 143 + 149 = 292, and the empty slot adds nothing.
    EXPECT_DOUBLE_EQ(probe.sample(0.0).workerStock, 140.0 + 3.0 + 140.0 + 9.0);
    const auto view = probe.view();
    ASSERT_EQ(view.workers.size(), 2u);
    EXPECT_EQ(view.workers[0].name, "Baker");
    EXPECT_FLOAT_EQ(view.workers[1].position.x, 9.0f);
}

TEST_F(CrowdProbeTest, NoLivingCitizenGivesEmptyMeansAndNoStatisticsLine) {
    citizen(State::ZOMBIE, -1.0f, 3.0f);
    folkvale::CrowdProbe probe(world);
    // Messages captured earlier are dropped, so the count at the end covers this sample alone.
    platform::Debug::clearCapture();
    const auto s = probe.sample(0.0);
    EXPECT_EQ(s.citizensAlive, 0);
    // With nobody alive there is nothing to divide by, and the answer is an empty optional. A zero
    // would read as a measured value.
    EXPECT_FALSE(s.energyMean.has_value());
    EXPECT_FALSE(s.energyMin.has_value());
    EXPECT_FALSE(s.connectednessMean.has_value());
    EXPECT_FALSE(s.shannon.has_value());
    EXPECT_FALSE(s.evenness.has_value());
    EXPECT_EQ(platform::Debug::count("NaN"), 0u) << "no statistics line over nobody";
}

// Zombie phases shorter than the sampling step still show: turning zombie, rebirth and the
// most zombies at once come from the crowd's event stream, interval by interval.
TEST_F(CrowdProbeTest, TheIntervalCountsComeFromTheEventStream) {
    using Kind = crowd::CrowdEvent::Kind;
    auto& a = citizen(State::VIVO, 1.0f, 1.0f);
    auto& b = citizen(State::VIVO, 1.0f, 1.0f);
    folkvale::CrowdProbe probe(world);
    using crowd::CrowdEvents;
    // The running number of zombies goes 1, 2, 1, 0 over these four events, which gives a most of
    // 2 although it ends at 0. The test leaves iEstado at VIVO, so the sample's own zombie count,
    // taken from the state, stays 0.
    CrowdEvents::citizen(Kind::BecameZombie, a, nullptr);
    CrowdEvents::citizen(Kind::BecameZombie, b, nullptr);
    CrowdEvents::citizen(Kind::Reborn, a, nullptr);
    CrowdEvents::citizen(Kind::Reborn, b, nullptr);
    CrowdEvents::citizen(Kind::LinkStarted, a, &b);
    CrowdEvents::citizen(Kind::LinkEnded, b, &a, crowd::link_end::completed);
    CrowdEvents::citizen(Kind::Mating, a, &b);
    CrowdEvents::citizen(Kind::Trade, b, &a, {}, 7.0);
    CrowdEvents::citizen(Kind::Attack, b, &a, "refused");  // counted in no column
    const auto first = probe.sample(5.0);
    EXPECT_EQ(first.zombies, 0) << "both were reborn before the sample";
    EXPECT_EQ(first.interval.becameZombie, 2);
    EXPECT_EQ(first.interval.rebirths, 2);
    EXPECT_EQ(first.interval.zombiesMost, 2);
    EXPECT_EQ(first.interval.linksStarted, 1);
    EXPECT_EQ(first.interval.linksEnded, 1);
    EXPECT_EQ(first.interval.matings, 1);
    EXPECT_EQ(first.interval.trades, 1);
    // This total runs on from sample to sample, unlike the interval's count: it is 2 here and 3 at
    // the end, where the last interval holds a single rebirth.
    EXPECT_EQ(first.rebirths, 2);

    // A zombie that stays one carries into the next interval as the most at once.
    CrowdEvents::citizen(Kind::BecameZombie, a, nullptr);
    EXPECT_EQ(probe.sample(10.0).interval.zombiesMost, 1);
    const auto third = probe.sample(15.0);
    // No event fell in this interval, so the count is 0, yet the most at once is 1: an interval
    // starts from the zombies left over from the one before.
    EXPECT_EQ(third.interval.becameZombie, 0);
    EXPECT_EQ(third.interval.zombiesMost, 1);
    CrowdEvents::citizen(Kind::Reborn, a, nullptr);
    const auto fourth = probe.sample(20.0);
    EXPECT_EQ(fourth.interval.rebirths, 1);
    EXPECT_EQ(fourth.rebirths, 3);
}

// The lowest and highest population are over every frame, once the starting population is
// all there: not the empty town before the first citizen, nor a count between samples.
TEST_F(CrowdProbeTest, ExtremesAreOverEveryFrameOnceTheStartingPopulationIsOut) {
    crowd::CitizenFactory::quantity_Production = 3;
    folkvale::CrowdProbe probe(world);
    probe.observeFrame();  // nobody yet
    EXPECT_EQ(probe.extremes().aliveLowest, 0) << "before it is out, over the frames so far";
    for (int i = 0; i < 3; ++i) {
        citizen(State::VIVO, 1.0f, 1.0f);
        // The citizen helper does not raise this counter, so the test does. The starting
        // population is out once it reaches the quantity of 3 set above.
        ++crowd::CitizenFactory::qtGajosSinceBeginning;
        probe.observeFrame();
    }
    auto& a = *crowd::CitizenFactory::listaGajos[0].get();
    a.iEstado = State::ZOMBIE;  // for one frame only, between two samples
    // The living per observed frame run 0, 1, 2, 3, 2, 3. Counting starts at the first 3, so the
    // lowest is the 2 of this frame and not the 0 or 1 of the start.
    probe.observeFrame();
    a.iEstado = State::VIVO;
    probe.observeFrame();
    const auto e = probe.extremes();
    EXPECT_EQ(e.aliveLowest, 2);
    EXPECT_EQ(e.aliveHighest, 3);
    EXPECT_EQ(e.zombiesHighest, 1);
}

TEST_F(CrowdProbeTest, AnchorsAreNamedByTheNearestPlaceOfTheScene) {
    auto& well = world.createGameObject("WalkerAnchor0");
    well.transform().setPosition({-8, 0, 3});
    auto& gate = world.createGameObject("WalkerAnchor1");
    gate.transform().setPosition({30, 0, 0});
    // The gate is 2 from the Shop and about 4.5 from the Market, so the Market wins only because
    // the Shop has no tag. The anchor objects get no tag either; otherwise each would be its own
    // nearest place at distance 0.
    for (auto [name, tag, x] : {std::tuple{"AnchorWell", "Anchor", -7.0f},
                                std::tuple{"Market", "Market", 26.0f},
                                std::tuple{"Shop", "", 30.0f}})  // untagged: no place
    {
        auto& o = world.createGameObject(name);
        o.setTag(tag);
        o.transform().setPosition({x, 0, 2});
    }
    citizen(State::VIVO, 1.0f, 1.0f).gameObject().setTag("Citizen");  // a person is no place
    crowd::CitizenFactory::anchors_Production = {well, gate};
    const auto view = folkvale::CrowdProbe(world).view();
    ASSERT_EQ(view.anchors.size(), 2u);
    EXPECT_EQ(view.anchors[0].nearestPlace, "AnchorWell");
    EXPECT_EQ(view.anchors[1].nearestPlace, "Market");
}

TEST_F(CrowdProbeTest, AgentsAreEveryCitizenWithWhatItHas) {
    auto& a = citizen(State::VIVO, 12.5f, 3.0f);
    citizen(State::ZOMBIE, -1.0f, 2.0f);
    crowd::CitizenFactory::listaGajos.emplace_back(nullptr);
    a.blueprint = a.gameObject().addComponent<crowd::DNA>();
    // Ones at both ends of 42 genes check the length and the order of the genome text together.
    // The second citizen gets no DNA and must come out with an empty genome.
    a.blueprint->dna = std::make_shared<std::vector<int>>(42, 0);
    (*a.blueprint->dna)[0] = 1;
    (*a.blueprint->dna)[41] = 1;
    const auto agents = folkvale::CrowdProbe(world).agents();
    ASSERT_EQ(agents.size(), 2u);
    EXPECT_EQ(agents[0].id, 0);
    EXPECT_EQ(agents[0].lifeState, "VIVO");
    EXPECT_DOUBLE_EQ(agents[0].energy.value(), 12.5);
    EXPECT_EQ(agents[0].genome, "1" + std::string(40, '0') + "1");
    EXPECT_FALSE(agents[0].chainState.has_value()) << "no decision engine";
    EXPECT_EQ(agents[1].lifeState, "ZOMBIE");
    EXPECT_FLOAT_EQ(agents[1].position.x, 1.0f);
    EXPECT_TRUE(agents[1].genome.empty());
}

// A wanderer walks to its next goal point, and the walk is what it tracks last: the map
// tells it by its tick's action. agents.csv names the action in plain words.
TEST_F(CrowdProbeTest, WanderersAreDrawnAsWanderingAndActionsGoByTheirPlainNames) {
    using Doing = crowd::Actions::TypeOfActionBeingPerformed;
    struct Case {
        Doing doing;
        std::string action;
        folkvale::Activity activity;
        std::string name;
    };
    // The first two rows share MOVE and differ in the action alone, which shows that the action's
    // name separates wandering from walking. Rows two and three reach the same result from
    // different doings.
    const std::vector<Case> table = {
        {Doing::MOVE, "Move", folkvale::Activity::Walking, "move"},
        {Doing::MOVE, "Wander", folkvale::Activity::Wandering, "wander"},
        {Doing::WANDER, "Wander", folkvale::Activity::Wandering, "wander"},
        {Doing::ATACA_COOPERA, "Trade_Coop_Win", folkvale::Activity::Trading, "trade_cooperative_win"},
        {Doing::ATTEMPT_MATE, "Attempt_Social_Conhecido", folkvale::Activity::Courting, "attempt_social_known"},
        {Doing::NEPIA, "Still", folkvale::Activity::Resting, "still"},
    };
    for (const auto& c : table) {
        auto& person = citizen(State::VIVO, 10.0f, 2.0f);
        person.behavior = std::make_unique<crowd::BehaviorAI>(person);
        person.behavior->snapshot.action = c.action;
        person.whatAmIDoing = c.doing;
    }
    folkvale::CrowdProbe probe(world);
    const auto view = probe.view();
    const auto agents = probe.agents();
    // These size checks stop the test before the loop indexes past the end. Citizens were
    // registered in table order, so row i belongs to person i and agent i.
    ASSERT_EQ(view.people.size(), table.size());
    ASSERT_EQ(agents.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(view.people[i].activity, table[i].activity) << table[i].action;
        EXPECT_EQ(agents[i].lastAction, table[i].name);
    }
}

TEST_F(CrowdProbeTest, TheStatisticsLineIsTheLogsOwnAndIsGivenBack) {
    citizen(State::VIVO, 1.0f, 1.0f);
    citizen(State::VIVO, 1.0f, 1.0f);
    world.runFrames(3);
    // Without a statistics log in the scene, its words all the same.
    std::string line;
    const auto indices = folkvale::CrowdProbe::writeIndices(world, &line);
    // The expected text is formatted from the returned indices at the unchanged world time, so the
    // line handed back and the values must belong together.
    const std::string expected =
        crowd::Log::indicesLine(static_cast<float>(world.time().time), indices);
    EXPECT_EQ(line, expected);
    EXPECT_EQ(platform::Debug::count(expected), 1u);

    // With one, the log writes it.
    world.createGameObject("Stats").addComponent<crowd::Log>();
    world.step();
    // Emptied so that the text from the first call cannot pass for the second call's answer.
    line.clear();
    folkvale::CrowdProbe::writeIndices(world, &line);
    EXPECT_EQ(line, crowd::Log::indicesLine(static_cast<float>(world.time().time),
                                            crowd::Log::computeIndices()));
    // One occurrence means the log's line is not written a second time by the probe.
    EXPECT_EQ(platform::Debug::count(line), 1u);
}

}  // namespace
