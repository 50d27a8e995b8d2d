/*
 * Exercises the export of the CitizenFactory production data: XMLSaver builds one entry, writes it
 * to a temporary file beside the target and moves that over the target. populate sets up the data,
 * with gaps on purpose, and has to run before the save. One test loads the result again through
 * XMLLoader, and two block a step of the writing to see what is left on disk. XMLSaver throws when
 * it fails, whereas ShippingHandler logs the failure.
 */
#include "crowd/population/xml_saver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/population_test_support.hpp"
#include "crowd/population/shipping_handler.hpp"
#include "crowd/population/xml_loader.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"

namespace crowd {
namespace {

namespace fs = std::filesystem;
using platform::Debug;
using platform::Vector3;

// Binary mode keeps line ends as they are, so the result can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class XMLSaverTest : public test_support::CrowdTest {
protected:
    // The target is only computed here. Its folder does not exist yet, so a first export has to
    // create it.
    XMLSaverTest() {
        assets.write("templates/Citizen.json", R"({"name": "Citizen"})");
        assets.write("templates/Child.json", R"({"name": "Child"})");
        assets.write("templates/Baker.json", R"({"name": "Baker"})");
        assets.write("Town/Animators/Baker.json",
                     R"({"clips": [{"name": "Knead", "length": 1}, {"name": "Sell", "length": 1}], )"
                     R"("layers": [{"name": "Base Layer", "states": [{"name": "S"}]}]})");
        platform::Resources::setAssetsRoot(assets.path());
        target = assets.path() / "Folkvale" / "population.xml";
    }

    // A scene's production data: its manager's object, two anchors, templates with an empty
    // slot in each list, one worker with everything and one with nothing.
    void populate() {
        // The save depends on this object; the first test leaves it out and gets no file.
        world.createGameObject("Folkvale");
        auto& a1 = world.createGameObject("Anchor A");
        a1.transform().setPosition({1.5f, 0, -2});
        auto& a2 = world.createGameObject("Anchor B");
        a2.transform().setPosition({40, 0.5f, 12.25f});
        auto& base = world.createGameObject("Base");
        base.transform().setPosition({5, 0, 5});
        auto& delivery = world.createGameObject("Delivery");
        delivery.transform().setPosition({9, 0, -1});

        CitizenFactory::quantity_Production = 25;
        // The fractions separate truncation from other conversions: 7.9 would round to 8, and -2.6
        // would become -3 by rounding or flooring, but 7 and -2 are expected.
        CitizenFactory::anchorRadius_Production = 7.9f;
        CitizenFactory::anchorHeight_Production = -2.6f;
        // The gap lies in the middle, so skipping it must close up the list and keep the order of
        // the other two.
        CitizenFactory::anchors_Production = {&a1, nullptr, &a2};
        CitizenFactory::listaTemplates_Adults_Production = {
            platform::Resources::load<platform::ObjectTemplate>("templates/Citizen"), nullptr};
        CitizenFactory::listaTemplates_Children_Production = {
            nullptr, platform::Resources::load<platform::ObjectTemplate>("templates/Child")};
        ClassWorkerProducao baker;
        baker.tipo = Profession::ProfessionType::Two_States;
        baker.count = 3;
        baker.boneco = platform::Resources::load<platform::ObjectTemplate>("templates/Baker");
        baker.posicaoInicial = &base;
        // Clips are found by name, which needs the controller file and the assets root from the
        // constructor.
        baker.animacaoInicial = platform::AnimationClip::find("Knead");
        baker.posicaoDelivery = &delivery;
        baker.raioAtracao = 2.5f;
        baker.freedom = 0.75f;
        baker.animacao2 = platform::AnimationClip::find("Sell");
        // No template, places or clips: this one is still saved, with zero positions and empty
        // names.
        ClassWorkerProducao empty;
        empty.count = 1;
        CitizenFactory::listaDefinicaoWorkers = {baker, empty};
    }

    testing_support::TempDir assets;
    fs::path target;
};

TEST_F(XMLSaverTest, WritesNothingWithoutThePopulationManagersObject) {
    // Gives the saver something to write, so the absent file is not just the result of empty data.
    CitizenFactory::quantity_Production = 4;
    XMLSaver().SaveItems(world);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(XMLSaverTest, BuildsOneEntryFromTheProductionDataAndReportsEmptySlots) {
    populate();
    XMLSaver saver;
    saver.SaveItems(world);

    ASSERT_EQ(saver.popDBFile.list.size(), 1u);
    // Refers into the saver, which is why the saver is a named variable here and not a temporary.
    const ActorData& a = saver.popDBFile.list[0];
    EXPECT_EQ(a.quantidade, 25);
    EXPECT_EQ(a.anchorRadius, 7) << "truncated toward zero";
    EXPECT_EQ(a.anchorHeight, -2);
    EXPECT_EQ(a.adults, std::vector<std::string>{"templates/Citizen"});
    EXPECT_EQ(a.children, std::vector<std::string>{"templates/Child"});
    EXPECT_EQ(a.anchors, (std::vector<Vector3>{{1.5f, 0, -2}, {40, 0.5f, 12.25f}}));
    ASSERT_EQ(a.worker.size(), 2u);
    EXPECT_EQ(a.worker[0].tipo, 1);
    EXPECT_EQ(a.worker[0].count, 3);
    EXPECT_EQ(a.worker[0].nome, "templates/Baker");
    EXPECT_EQ(a.worker[0].posicao, Vector3(5, 0, 5));
    EXPECT_EQ(a.worker[0].animacao, "Knead");
    EXPECT_EQ(a.worker[0].delivery, Vector3(9, 0, -1));
    EXPECT_EQ(a.worker[0].animacao2, "Sell");
    EXPECT_FLOAT_EQ(a.worker[0].freedom, 0.75f);
    EXPECT_FALSE(a.worker[1].nome);
    EXPECT_FALSE(a.worker[1].animacao);
    EXPECT_EQ(a.worker[1].posicao, Vector3::zero());

    // Each list has one empty slot, and each slot is reported once and left out of the entry.
    EXPECT_EQ(errorsContaining("There is no associated 3d model (citizen)!"), 1);
    EXPECT_EQ(errorsContaining("There is no associated 3d model (children)!"), 1);
    EXPECT_EQ(errorsContaining("There is no anchors (anchor)!"), 1);

    ASSERT_TRUE(fs::exists(target));
    // What is on disk must be the serialized form of the entry checked above.
    EXPECT_EQ(readAll(target), saver.popDBFile.toXml());
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST_F(XMLSaverTest, WhatIsSavedLoadsBackAsMarkersAtTheSavedPlaces) {
    populate();
    ShippingHandler::PrepareShipping(world);
    const auto adults = CitizenFactory::listaTemplates_Adults_Production;

    // Clears the production data, so that what is found afterwards can only come from the file.
    resetClassWideState();
    platform::Resources::setAssetsRoot(assets.path());
    XMLLoader().LoadItems(world);

    EXPECT_EQ(CitizenFactory::quantity_Production, 25);
    // The original 7.9 was cut to 7 by the export, so a round trip does not restore the fraction.
    EXPECT_FLOAT_EQ(CitizenFactory::anchorRadius_Production, 7.0f);
    ASSERT_EQ(CitizenFactory::anchors_Production.size(), 2u);
    // The empty slot was not saved, so the second real anchor moves from index 2 to 1, and its
    // marker is named after that index.
    EXPECT_EQ(CitizenFactory::anchors_Production[1]->name(), "WalkerAnchor1");
    EXPECT_EQ(CitizenFactory::anchors_Production[1]->transform().position(),
              Vector3(40, 0.5f, 12.25f));
    ASSERT_EQ(CitizenFactory::listaTemplates_Adults_Production.size(), 1u);
    EXPECT_EQ(CitizenFactory::listaTemplates_Adults_Production[0]->path(), "templates/Citizen");
    ASSERT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 2u);
    const ClassWorkerProducao& baker = CitizenFactory::listaDefinicaoWorkers[0];
    EXPECT_EQ(baker.posicaoInicial->transform().position(), Vector3(5, 0, 5));
    EXPECT_EQ(baker.posicaoDelivery->transform().position(), Vector3(9, 0, -1));
    ASSERT_TRUE(baker.animacao2);
    EXPECT_EQ(baker.animacao2->name, "Sell");
    // The empty-slot errors of the export came before the reset, so this looks at the load alone.
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(XMLSaverTest, AFailedExportIsLoggedAndLeavesTheEarlierFileWhole) {
    populate();
    assets.write("Folkvale/population.xml", "earlier export");
    // The temporary file cannot be created where a folder of its name stands.
    fs::create_directories(target.string() + ".tmp");

    // The call must return normally here: the failure shows up in the log and not as an exception
    // to the caller.
    ShippingHandler::PrepareShipping(world);

    // The target is replaced as the last step, so a failure while creating the temporary file
    // cannot touch it.
    EXPECT_EQ(readAll(target), "earlier export");
    int exceptions = 0;
    for (const auto& e : Debug::captured())
        if (e.level == platform::LogLevel::Exception &&
            e.text.find("Folkvale/population") != std::string::npos)
            ++exceptions;
    EXPECT_EQ(exceptions, 1);
}

TEST_F(XMLSaverTest, AFailedMoveOverTheTargetLeavesNoTemporaryFile) {
    populate();
    // A file cannot be moved over a folder, so the export gets as far as a finished temporary file
    // and then fails.
    fs::create_directories(target);  // a folder where the file should go
    EXPECT_THROW(XMLSaver().SaveItems(world), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(target));
    // By this time the temporary file had been written, so the failing path has to remove it
    // before the exception leaves.
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

// The path depends on the platform at the time of the call: below the persistent data folder on
// the iPhone, below the assets root on Linux.
TEST_F(XMLSaverTest, TheIPhonePlayerWritesBelowItsPersistentDataFolder) {
    testing_support::TempDir persistent;
    platform::Application::setPersistentDataPath(persistent.path());
    platform::Application::setPlatform(platform::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(XMLSaver::targetPath(),
              persistent.path() / "Resources" / "Folkvale" / "population.xml");
    // Switching back shows that the path is worked out anew, and the test does not end with the
    // iPhone setting in force.
    platform::Application::setPlatform(platform::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(XMLSaver::targetPath(), target);
}

}  // namespace
}  // namespace crowd
