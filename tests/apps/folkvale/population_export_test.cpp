#include "apps/folkvale/population_export.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "folkvale_test_support.hpp"
#include "platform/core/atomic_file.hpp"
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
    const auto file = dir.path() / "town.xml";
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
    ASSERT_EQ(shippedDocument->toXml(), *shipped) << "the shipped file is in the writer's form";
    ASSERT_EQ(shippedDocument->list.size(), 1u);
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

// Runs the test's body in another working folder, and comes back.
class WorkingFolder {
  public:
    explicit WorkingFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }

  private:
    std::filesystem::path before_;
};

TEST_F(PopulationExportTest, WithoutOutItWritesIntoOutAndLeavesTheAssetsAlone) {
    const auto shipped = platform::Resources::assetsRoot() / "Folkvale" / "population.xml";
    const auto before = std::filesystem::last_write_time(shipped);
    std::string error;
    const auto shippedText = folkvale::TextFile::read(shipped, error);
    ASSERT_TRUE(shippedText) << error;
    const WorkingFolder here(dir.path());
    PopulationExport exporter("Town", std::nullopt);
    std::ostringstream out;
    ASSERT_EQ(exporter.run(out, error), PopulationExport::Status::Written) << error;
    const auto written =
        folkvale::TextFile::read(dir.path() / "out" / "Town-population.xml", error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(*written, exporter.document().toXml());
    EXPECT_EQ(folkvale::TextFile::read(shipped, error), shippedText);
    EXPECT_EQ(std::filesystem::last_write_time(shipped), before);
    EXPECT_NE(out.str().find("wrote out/Town-population.xml"), std::string::npos) << out.str();
}

TEST_F(PopulationExportTest, AMissingFolderOrAFolderAsTheTargetIsBadInputAndMakesNothing) {
    const auto aFile = dir.write("plain.txt", "text");
    struct Case {
        std::filesystem::path out;
        std::string message;
    };
    const std::vector<Case> table = {
        {dir.path() / "gone" / "x.xml",
         "--out: the folder \"" + (dir.path() / "gone").string() + "\" does not exist"},
        {dir.path(), "--out: \"" + dir.path().string() + "\" is a folder, not a file"},
        {aFile / "x.xml", "--out: \"" + aFile.string() + "\" is not a folder"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.out.string());
        PopulationExport exporter("Town", c.out.string());
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(exporter.run(out, error), PopulationExport::Status::BadInput);
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(out.str().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
    std::string error;
    EXPECT_EQ(folkvale::TextFile::read(aFile, error), "text");
}

TEST_F(PopulationExportTest, AFailedWriteLeavesTheEarlierFileWhole) {
    const auto file = dir.write("town.xml", "earlier export");
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directories(platform::AtomicFile::temporaryFor(file));
    PopulationExport exporter("Town", file.string());
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(exporter.run(out, error), PopulationExport::Status::Failed);
    EXPECT_EQ(error.rfind("cannot write \"" + file.string() + "\": ", 0), 0u) << error;
    EXPECT_EQ(folkvale::TextFile::read(file, error), "earlier export");
}

TEST_F(PopulationExportTest, TheManagersSettingsBecomeOneEntry) {
    const auto scene = dir.write("Yard.json", folkvale_test::yardScene(9));
    PopulationExport exporter(scene.string(), (dir.path() / "yard.xml").string());
    std::ostringstream out;
    std::string error;
    ASSERT_EQ(exporter.run(out, error), PopulationExport::Status::Written) << error;
    std::string expectedError;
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
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.xml"));
}

}  // namespace
