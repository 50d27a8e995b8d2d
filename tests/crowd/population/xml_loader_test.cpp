/*
 * Runs XMLLoader::LoadItems on population files written into a temporary assets folder, then looks
 * at the class-wide CitizenFactory data, the objects made in the world and the log. The fixture
 * supplies templates and clips; writePopulation has to store the XML before the load. Successful
 * loads are checked value by value, including what a second entry replaces and what it adds to.
 * Bad files must leave the data that was set before the load as it was.
 */
#include "crowd/population/xml_loader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/population_test_support.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/renderer.hpp"

namespace crowd {
namespace {

using platform::Debug;
using platform::Vector3;

// Wraps clip objects in a small controller with one layer and one state. The argument goes in as
// it is, so it must be valid JSON for the inside of an array, with commas between the clips.
std::string controller(const std::string& clips) {
    return R"({"clips": [)" + clips +
           R"(], "layers": [{"name": "Base Layer", "states": [{"name": "S"}]}]})";
}

// A population file with every kind of entry: two anchors, a found and a missing adult
// template, a child template, a two-state worker whose clips exist and one with nothing.
const char* kTown = R"(<?xml version="1.0" encoding="utf-8"?>
<populationDB xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <Population>
    <ActorData Quantos_x003A_="12" AnchorRadius_x003A_="9" AnchorHeight_x003A_="4">
      <Citizens>
        <Adultos_x003A_>templates/Citizen</Adultos_x003A_>
        <Adultos_x003A_>templates/Nobody</Adultos_x003A_>
      </Citizens>
      <Children>
        <Criancas_x003A_>templates/Child</Criancas_x003A_>
      </Children>
      <Position_x003A_>
        <Anchors_x003A_><x>1</x><y>0</y><z>2</z></Anchors_x003A_>
        <Anchors_x003A_><x>-3.5</x><y>0.25</y><z>8</z></Anchors_x003A_>
      </Position_x003A_>
      <Trabalhador_x003A_>
        <Workers_x003A_>
          <tipo>1</tipo><count>2</count><nome>templates/Baker</nome>
          <posicao><x>10</x><y>0</y><z>10</z></posicao><raioAtracao>4.5</raioAtracao>
          <animacao>Work</animacao><delivery><x>20</x><y>0</y><z>-5</z></delivery>
          <freedom>1.5</freedom><animacao2>Shake</animacao2>
        </Workers_x003A_>
        <Workers_x003A_>
          <tipo>0</tipo><count>1</count>
          <posicao><x>7</x><y>0</y><z>7</z></posicao><raioAtracao>0</raioAtracao>
          <delivery><x>0</x><y>0</y><z>0</z></delivery><freedom>0</freedom>
        </Workers_x003A_>
      </Trabalhador_x003A_>
    </ActorData>
  </Population>
</populationDB>
)";

// The fixture provides templates and controllers but no population file, so a test that needs one
// has to call writePopulation first.
class XMLLoaderTest : public test_support::CrowdTest {
protected:
    // There is deliberately no file for templates/Nobody, which makes the second adult entry of
    // kTown the one that cannot be found.
    XMLLoaderTest() {
        assets.write("templates/Citizen.json", R"({"name": "Citizen"})");
        assets.write("templates/Child.json", R"({"name": "Child"})");
        assets.write("templates/Baker.json", R"({"name": "Baker"})");
        // "Work" twice: the later controller in the engine's order holds the one that counts.
        assets.write(
            "A/Animators/One.json",
            controller(R"({"name": "Work", "length": 1}, {"name": "Shake", "length": 3})"));
        // The length is what tells the two "Work" clips apart: 1 in the first controller, 2 in
        // this one.
        assets.write("B/Animators/Two.json", controller(R"({"name": "Work", "length": 2})"));
        platform::Resources::setAssetsRoot(assets.path());
    }

    // Unloading comes after the write, so that a population resource held from an earlier load
    // cannot stand in for the new text.
    void writePopulation(const std::string& xml) {
        assets.write("Folkvale/population.xml", xml);
        platform::Resources::unloadAll();
    }

    // Checks that a marker has a mesh but a switched-off renderer. The ASSERT lines guard the
    // dereferences that follow them; when one fails it leaves this helper, and the calling test
    // goes on with its next line.
    static void expectInvisibleMarker(const platform::Ref<platform::GameObject>& marker,
                                      const std::string& name, const Vector3& at) {
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->name(), name);
        EXPECT_EQ(marker->transform().position(), at);
        EXPECT_TRUE(marker->getComponent<platform::MeshFilter>()) << "a cylinder primitive";
        auto* renderer = marker->getComponent<platform::Renderer>();
        ASSERT_TRUE(renderer);
        EXPECT_FALSE(renderer->enabled());
    }

    // A member of the fixture, so the folder lasts as long as the test that loads from it.
    testing_support::TempDir assets;
};

// Follows one full entry through the loader, from the plain numbers to the markers and the worker
// definitions that point at them.
TEST_F(XMLLoaderTest, FillsTheProductionDataFromEveryRecordOfTheFile) {
    writePopulation(kTown);
    XMLLoader loader;
    loader.LoadItems(world);

    EXPECT_EQ(CitizenFactory::quantity_Production, 12);
    EXPECT_FLOAT_EQ(CitizenFactory::anchorRadius_Production, 9.0f);
    // The file says 4, yet the value stays at 0.
    EXPECT_FLOAT_EQ(CitizenFactory::anchorHeight_Production, 0.0f) << "the height is not read back";
    ASSERT_EQ(CitizenFactory::anchors_Production.size(), 2u);
    expectInvisibleMarker(CitizenFactory::anchors_Production[0], "WalkerAnchor0", {1, 0, 2});
    expectInvisibleMarker(CitizenFactory::anchors_Production[1], "WalkerAnchor1",
                          {-3.5f, 0.25f, 8});

    // Two adult templates are listed but one of them does not exist, so the list has one element
    // and no empty slot.
    ASSERT_EQ(CitizenFactory::listaTemplates_Adults_Production.size(), 1u);
    EXPECT_EQ(CitizenFactory::listaTemplates_Adults_Production[0]->path(), "templates/Citizen");
    ASSERT_EQ(CitizenFactory::listaTemplates_Children_Production.size(), 1u);
    EXPECT_EQ(CitizenFactory::listaTemplates_Children_Production[0]->path(), "templates/Child");

    // Base and delivery marker of each worker, in order, both named after the worker.
    ASSERT_EQ(CitizenFactory::keys_Production.size(), 4u);
    // Worker i owns the elements 2i and 2i + 1, base first and delivery second. The definitions
    // checked further down rely on this order.
    expectInvisibleMarker(CitizenFactory::keys_Production[0], "KeyAnchor0", {10, 0, 10});
    expectInvisibleMarker(CitizenFactory::keys_Production[1], "KeyAnchor0", {20, 0, -5});
    expectInvisibleMarker(CitizenFactory::keys_Production[2], "KeyAnchor1", {7, 0, 7});
    expectInvisibleMarker(CitizenFactory::keys_Production[3], "KeyAnchor1", {0, 0, 0});

    ASSERT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 2u);
    const ClassWorkerProducao& baker = CitizenFactory::listaDefinicaoWorkers[0];
    // The file holds the profession as a number: 1 is read as Two_States, and the 0 of the second
    // worker as One_State.
    EXPECT_EQ(baker.tipo, Profession::ProfessionType::Two_States);
    EXPECT_EQ(baker.count, 2);
    ASSERT_TRUE(baker.boneco);
    EXPECT_EQ(baker.boneco->path(), "templates/Baker");
    // Comparing pointers shows that the definition refers to the very marker in the key list, not
    // to another object at the same place.
    EXPECT_EQ(baker.posicaoInicial.get(), CitizenFactory::keys_Production[0].get());
    EXPECT_EQ(baker.posicaoDelivery.get(), CitizenFactory::keys_Production[1].get());
    EXPECT_FLOAT_EQ(baker.raioAtracao, 4.5f);
    EXPECT_FLOAT_EQ(baker.freedom, 1.5f);
    ASSERT_TRUE(baker.animacaoInicial);
    EXPECT_FLOAT_EQ(baker.animacaoInicial->length, 2.0f) << "the last clip of that name";
    ASSERT_TRUE(baker.animacao2);
    EXPECT_EQ(baker.animacao2->name, "Shake");
    // A worker without template or clips still gets its markers and its definition.
    const ClassWorkerProducao& bare = CitizenFactory::listaDefinicaoWorkers[1];
    EXPECT_EQ(bare.tipo, Profession::ProfessionType::One_State);
    EXPECT_FALSE(bare.boneco);
    EXPECT_FALSE(bare.animacaoInicial);
    EXPECT_FALSE(bare.animacao2);
    EXPECT_EQ(bare.posicaoInicial.get(), CitizenFactory::keys_Production[2].get());

    // The workers line is looked up without a number after it, unlike the other counts.
    for (const char* line :
         {"LoadXML: quantity citizens 12", "LoadXML: anchorRadius 9", "LoadXML:Carregou anchors 2",
          "LoadXML:Carregou templates Adult Citizens 1", "LoadXML:Carregou templates Children 1",
          "LoadXML:Carregou workers "})
        EXPECT_TRUE(Debug::contains(line)) << line;
    // A template that is not found is reported in the log, but not as an error, which is why the
    // error count below is still 0.
    EXPECT_TRUE(Debug::contains(
        "LoadXML: Não foi possível encontrar o recurso especificado: templates/Nobody"));
    EXPECT_EQ(errorCount(), 0);
    // The parsed file stays readable in the loader after the load, with one element per ActorData.
    EXPECT_EQ(loader.popDBFile.list.size(), 1u);
}

// With "Work" given for both animations, the clip goes to animacaoInicial and animacao2 stays
// empty.
TEST_F(XMLLoaderTest, AClipNamedForBothAnimationsIsTheProductionClipOnly) {
    std::string xml = kTown;
    // Only the opening tag and the name are swapped, so the closing tag behind them still fits.
    xml.replace(xml.find("<animacao2>Shake"), std::string("<animacao2>Shake").size(),
                "<animacao2>Work");
    writePopulation(xml);
    // A temporary loader is enough, because the results live in CitizenFactory and the world.
    XMLLoader().LoadItems(world);
    const ClassWorkerProducao& baker = CitizenFactory::listaDefinicaoWorkers[0];
    ASSERT_TRUE(baker.animacaoInicial);
    EXPECT_EQ(baker.animacaoInicial->name, "Work");
    EXPECT_FALSE(baker.animacao2);
}

// The quantity is set to 30 beforehand, so that a loader which writes defaults when there is no
// entry would show up.
TEST_F(XMLLoaderTest, AnEmptyPopulationChangesNothing) {
    CitizenFactory::quantity_Production = 30;
    writePopulation("<populationDB><Population /></populationDB>");
    XMLLoader().LoadItems(world);
    EXPECT_EQ(CitizenFactory::quantity_Production, 30);
    EXPECT_EQ(errorCount(), 0);
    EXPECT_FALSE(Debug::contains("LoadXML:Carregou workers "));
}

// Each entry brings one adult template that exists and two workers with two markers apiece, so two
// entries give 2 templates, 4 definitions and 8 keys. The anchors are replaced and remain 2.
TEST_F(XMLLoaderTest, EachEntryReplacesQuantityRadiusAndAnchorsAndAddsTemplatesAndWorkers) {
    std::string entry = kTown;
    const auto begin = entry.find("<ActorData");
    // Points just past the closing tag, so the copy is a whole element and the insertion lands
    // between elements.
    const auto end = entry.find("</ActorData>") + std::string("</ActorData>").size();
    std::string second = entry.substr(begin, end - begin);
    // 19 is the length of the attribute with its quoted value, and 23 on the next line likewise. A
    // change to those values in kTown has to change these lengths too.
    second.replace(second.find("Quantos_x003A_=\"12\""), 19, "Quantos_x003A_=\"3\"");
    second.replace(second.find("AnchorRadius_x003A_=\"9\""), 23, "AnchorRadius_x003A_=\"1\"");
    // The copy goes behind the original, which makes its 3 and 1 the values that remain.
    entry.insert(end, second);
    writePopulation(entry);
    XMLLoader().LoadItems(world);

    EXPECT_EQ(CitizenFactory::quantity_Production, 3);
    EXPECT_FLOAT_EQ(CitizenFactory::anchorRadius_Production, 1.0f);
    EXPECT_EQ(CitizenFactory::anchors_Production.size(), 2u);
    EXPECT_EQ(CitizenFactory::listaTemplates_Adults_Production.size(), 2u);
    EXPECT_EQ(CitizenFactory::listaDefinicaoWorkers.size(), 4u);
    EXPECT_EQ(CitizenFactory::keys_Production.size(), 8u);
    // The first entry's anchor markers stay in the scene.
    int walkerAnchors = 0;
    // Marker numbering starts again at 0 for the second entry, so two objects share the name
    // although the anchor list holds just the newer one.
    for (auto* o : world.allObjects())
        if (o->name() == "WalkerAnchor0") ++walkerAnchors;
    EXPECT_EQ(walkerAnchors, 2);
}

// Bad input: one error line naming the resource and what is wrong; the data in force stays.
TEST_F(XMLLoaderTest, BadInputIsReportedOnceAndTheDataInForceIsKept) {
    struct Case {
        const char* name;
        const char* xml;  // null: no population resource at all
        const char* what;
    } cases[] = {
        {"missing resource", nullptr, "the population resource is missing"},
        {"not XML", "<populationDB><Population><ActorData>", "the document does not parse"},
        {"quantity of the wrong type",
         "<populationDB><Population>\n<ActorData Quantos_x003A_=\"many\" "
         "/></Population></populationDB>",
         "Quantos: is not a whole number: \"many\" (line 2)"},
        {"negative worker count",
         "<populationDB><Population><ActorData><Trabalhador_x003A_><Workers_x003A_><count>-2</"
         "count>"
         "</Workers_x003A_></Trabalhador_x003A_></ActorData></Population></populationDB>",
         "worker count is negative: -2 (line 1)"},
        {"radius not a number",
         "<populationDB><Population><ActorData AnchorRadius_x003A_=\"NaN\" "
         "/></Population></populationDB>",
         "AnchorRadius: is not a whole number: \"NaN\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so data and errors of the previous case have to go before
        // the next one is counted.
        resetClassWideState();
        // Set again after the reset, so that the case does not depend on the reset keeping the
        // root.
        platform::Resources::setAssetsRoot(assets.path());
        // Takes away the file of the previous case; for the first case there is none, and removing
        // nothing is not an error.
        std::filesystem::remove(assets.path() / "Folkvale" / "population.xml");
        if (c.xml) writePopulation(c.xml);
        // The case without a file does not pass through writePopulation and needs this unload of
        // its own.
        platform::Resources::unloadAll();

        auto figure = platform::ObjectTemplate::fromJson("templates/Kept", {{"name", "Kept"}});
        auto& anchor = world.createGameObject("Anchor");
        // Values that differ from those in the bad files, so a load that gets partway before it
        // fails would be noticed.
        CitizenFactory::quantity_Production = 7;
        CitizenFactory::anchorRadius_Production = 3.0f;
        CitizenFactory::anchors_Production = {&anchor};
        CitizenFactory::listaTemplates_Adults_Production = {figure};

        XMLLoader().LoadItems(world);

        // One error in total, and one match for each of the two texts, means that both stand in
        // the same line.
        EXPECT_EQ(errorCount(), 1);
        EXPECT_EQ(errorsContaining("Folkvale/population"), 1);
        EXPECT_EQ(errorsContaining(c.what), 1);
        EXPECT_EQ(CitizenFactory::quantity_Production, 7);
        EXPECT_FLOAT_EQ(CitizenFactory::anchorRadius_Production, 3.0f);
        ASSERT_EQ(CitizenFactory::anchors_Production.size(), 1u);
        EXPECT_EQ(CitizenFactory::anchors_Production[0].get(), &anchor);
        ASSERT_EQ(CitizenFactory::listaTemplates_Adults_Production.size(), 1u);
        EXPECT_EQ(CitizenFactory::listaTemplates_Adults_Production[0], figure);
        // The case with the negative count does contain a worker, and it must not get in either.
        EXPECT_TRUE(CitizenFactory::listaDefinicaoWorkers.empty());
    }
}

}  // namespace
}  // namespace crowd
