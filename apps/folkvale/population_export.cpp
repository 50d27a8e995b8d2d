#include "apps/folkvale/population_export.hpp"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "apps/folkvale/scene_choice.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "crowd/population/xml_saver.hpp"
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

    // A fresh crowd, on the assets the command was started with.
    const std::filesystem::path assetsInUse = platform::Resources::assetsRoot();
    crowd::resetClassWideState();
    platform::Resources::setAssetsRoot(assetsInUse);
    crowd::registerComponentTypes();
    platform::World world;
    // Loading is enough: the manager copies its settings when it is created. No frame runs,
    // so the population file never gets read over them.
    world.sceneManager().load(scene->description());

    // The saver writes below the data folder (the assets folder); for --out it gets a
    // folder of its own for the call, and the file is moved to where it was asked for.
    const fs::path assets = assetsInUse;
    fs::path scratch;
    if (out_) {
        scratch = fs::temp_directory_path() / ("folkvale-export-" + std::to_string(::getpid()));
        platform::Resources::setAssetsRoot(scratch);
    }
    fs::path written;
    crowd::XMLSaver saver;
    try {
        written = crowd::XMLSaver::targetPath();
        saver.SaveItems(world);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (out_) platform::Resources::setAssetsRoot(assets);
    if (!error.empty()) {
        std::error_code ignored;
        if (!scratch.empty()) fs::remove_all(scratch, ignored);
        return Status::Failed;
    }
    if (out_) {
        const fs::path target = *out_;
        std::error_code ec;
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        if (!ec) fs::copy_file(written, target, fs::copy_options::overwrite_existing, ec);
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        if (ec) {
            error = "cannot write \"" + target.string() + "\": " + ec.message();
            return Status::Failed;
        }
        written = target;
    }
    document_ = saver.popDBFile;
    if (document_.list.empty()) {
        error = "the scene has no population manager object (\"Folkvale\"): nothing was written";
        return Status::Failed;
    }
    const auto& entry = document_.list.front();
    out << "folkvale export: wrote " << written.string() << " (" << entry.quantidade
        << " citizens, " << entry.anchors.size() << " anchors, " << entry.worker.size()
        << " worker definitions)\n";
    return Status::Written;
}

}  // namespace folkvale
