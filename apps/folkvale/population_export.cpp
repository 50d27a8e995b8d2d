#include "apps/folkvale/population_export.hpp"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "apps/folkvale/scene_choice.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/xml_saver.hpp"
#include "platform/core/atomic_file.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

bool hasManager(const std::vector<platform::ObjectDescription>& objects) {
    for (const auto& o : objects) {
        for (const auto& c : o.components)
            if (c.type == "PopulationManager") return true;
        if (hasManager(o.children)) return true;
    }
    return false;
}

}  // namespace

PopulationExport::PopulationExport(std::string scene, std::optional<std::string> out)
    : scene_(std::move(scene)), out_(std::move(out)) {}

fs::path PopulationExport::target() const {
    if (out_) return *out_;
    return fs::path("out") / (SceneChoice::shortName(scene_) + "-population.xml");
}

bool PopulationExport::checkTarget(std::string& error) const {
    const fs::path file = target();
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = "--out: \"" + file.string() + "\" is a folder, not a file";
        return false;
    }
    if (!out_ || !file.has_parent_path()) return true;
    const fs::path folder = file.parent_path();
    if (!fs::exists(folder, ec)) {
        error = "--out: the folder \"" + folder.string() + "\" does not exist";
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        error = "--out: \"" + folder.string() + "\" is not a folder";
        return false;
    }
    return true;
}

PopulationExport::Status PopulationExport::run(std::ostream& out, std::string& error) {
    std::string why;
    auto scene = SceneChoice::resolve(scene_, why);
    if (!scene) {
        error = "--scene: " + why;
        return Status::BadInput;
    }
    if (!hasManager(scene->description().objects)) {
        error = "--scene: \"" + scene->file().string() + "\" has no PopulationManager";
        return Status::BadInput;
    }
    if (!checkTarget(error)) return Status::BadInput;

    // A fresh crowd, on the assets the command was started with.
    const std::filesystem::path assetsInUse = platform::Resources::assetsRoot();
    crowd::resetClassWideState();
    platform::Resources::setAssetsRoot(assetsInUse);
    crowd::registerComponentTypes();
    platform::World world;
    // Loading is enough: the manager copies its settings when it is created. No frame runs,
    // so the population file never gets read over them.
    world.sceneManager().load(scene->description());

    // The saver writes below the data folder (the assets folder): it gets a folder of its
    // own for the call, so the shipped assets are never touched, and its document is then
    // put where it was asked for.
    const fs::path scratch =
        fs::temp_directory_path() / ("folkvale-export-" + std::to_string(::getpid()));
    platform::Resources::setAssetsRoot(scratch);
    crowd::XMLSaver saver;
    try {
        saver.SaveItems(world);
    } catch (const std::exception& e) {
        error = e.what();
    }
    platform::Resources::setAssetsRoot(assetsInUse);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    if (!error.empty()) return Status::Failed;
    document_ = saver.popDBFile;
    if (document_.list.empty()) {
        error = "the scene has no population manager object (\"Folkvale\"): nothing was written";
        return Status::Failed;
    }

    const fs::path file = target();
    std::error_code ec;
    if (!out_) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder \"" + file.parent_path().string() + "\": " + ec.message();
        return Status::Failed;
    }
    if (!platform::AtomicFile::write(file, document_.toXml(), why)) {
        error = "cannot write \"" + file.string() + "\": " + why;
        return Status::Failed;
    }
    const auto& entry = document_.list.front();
    out << "folkvale export: wrote " << file.string() << " (" << entry.quantidade << " citizens, "
        << entry.anchors.size() << " anchors, " << entry.worker.size() << " worker definitions)\n";
    return Status::Written;
}

}  // namespace folkvale
