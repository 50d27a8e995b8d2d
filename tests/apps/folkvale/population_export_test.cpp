/*
 * Runs the export of a scene's PopulationManager settings into a population file, on the shipped
 * town, on the small yard and on a scene without a manager. The exporter takes a scene by name or
 * by path, and an output path or none; with none it writes the file that the crowd itself loads.
 * run() has to come first, since its status, the written file and document() are what the tests
 * then look at.
 */
#include "apps/folkvale/population_export.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "apps/folkvale/assets_overlay.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/resources.hpp"

namespace {

using folkvale::PopulationExport;

class PopulationExportTest : public ::testing::Test {
  protected:
    PopulationExportTest() { crowd::resetClassWideState(); }
    ~PopulationExportTest() override { crowd::resetClassWideState(); }

    testing_support::TempDir dir;
};

// The town's workers are the population file's alone (the file's workers are added to the
// manager's, so the scene has none of its own): the export is the shipped file, byte for
// byte, without its worker list.
TEST_F(PopulationExportTest, ExportingTheTownGivesItsPopulationFileByteForByteButTheWorkers) {
    // The folder "nested" does not exist yet, so the exporter has to create it.
    const auto file = dir.path() / "nested" / "town.xml";
    PopulationExport exporter("Town", file.string());
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(exporter.run(out, error), PopulationExport::Status::Written) << error;
    auto written = folkvale::TextFile::read(file, error);
    auto shipped = folkvale::TextFile::read(
        platform::Resources::assetsRoot() / "Folkvale" / "population.xml", error);
    ASSERT_TRUE(written && shipped) << error;
    auto shippedDocument = crowd::populationDB::fromXml(*shipped, error);
    ASSERT_TRUE(shippedDocument) << error;
    // A comparison byte for byte needs the shipped file to survive reading and rewriting
    // unchanged. This is checked first, so that a difference in its formatting is not mistaken for
    // an error of the export.
    ASSERT_EQ(shippedDocument->toXml(), *shipped) << "the shipped file is in the writer's form";
    ASSERT_EQ(shippedDocument->list.size(), 1u);
    // Makes sure there are workers to remove; with an empty list the comparison below would say
    // nothing about them.
    EXPECT_EQ(shippedDocument->list.front().worker.size(), 3u);
    shippedDocument->list.front().worker.clear();
    EXPECT_EQ(*written, shippedDocument->toXml());
    // And it reads back as what was written.
    auto back = crowd::populationDB::fromXml(*written, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, exporter.document());
    EXPECT_EQ(back->toXml(), *written);
    EXPECT_NE(out.str().find("60 citizens, 5 anchors, 0 worker definitions"), std::string::npos);
}

TEST_F(PopulationExportTest, WithoutOutItRefreshesThePopulationTheCrowdReads) {
    // A copy of the assets whose population file is stale.
    folkvale::AssetsOverlay overlay;
    std::string error;
    // The stale file holds an empty population, so entries found in the resource afterwards must
    // come from the export.
    ASSERT_TRUE(overlay.create(platform::Resources::assetsRoot(), "<populationDB/>", error))
        << error;
    PopulationExport exporter("Town", std::nullopt);
    std::ostringstream out;
    ASSERT_EQ(exporter.run(out, error), PopulationExport::Status::Written) << error;
    // Loaded after run() and while the overlay is still alive, so the name leads to the refreshed
    // copy in the overlay.
    const auto resource = platform::Resources::load<platform::TextAsset>("Folkvale/population");
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->text, exporter.document().toXml());
    EXPECT_NE(out.str().find((overlay.root() / "Folkvale" / "population.xml").string()),
              std::string::npos)
        << out.str();
}

TEST_F(PopulationExportTest, TheManagersSettingsBecomeOneEntry) {
    const auto scene = dir.write("Yard.json", folkvale_test::yardScene(9));
    PopulationExport exporter(scene.string(), (dir.path() / "yard.xml").string());
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(exporter.run(out, error), PopulationExport::Status::Written) << error;
    std::string expectedError;
    // Both sides are compared as documents, not as text. For them to be equal, the export must
    // have turned the anchor names of the scene into positions, AnchorWell into (-8, 0, -8) for
    // example.
    auto expected = crowd::populationDB::fromXml(folkvale_test::yardPopulation(9), expectedError);
    ASSERT_TRUE(expected) << expectedError;
    EXPECT_EQ(exporter.document(), *expected);
}

TEST_F(PopulationExportTest, ASceneWithoutAPopulationManagerIsBadInput) {
    const auto scene = dir.write("Empty.json", R"({"objects": [{"name": "Ground"}]})");
    PopulationExport exporter(scene.string(), (dir.path() / "x.xml").string());
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(exporter.run(out, error), PopulationExport::Status::BadInput);
    EXPECT_NE(error.find("has no PopulationManager"), std::string::npos) << error;
    // Bad input must leave nothing behind at the output path, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.xml"));
}

}  // namespace
