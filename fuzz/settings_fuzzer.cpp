// libFuzzer target: settings from outside, as --set lines (one a line) or as a settings file
// (JSON, or TOML when the input starts with '#'), checked against a small town's scene and
// population file and put into them as a run would, and recorded as params.json records
// them. No input may crash, and whatever is taken must write back as JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "apps/folkvale/population_settings.hpp"
#include "crowd/class_wide.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/settings_overrides.hpp"

namespace {

const char* const kScene = R"({"name": "Yard", "objects": [
  {"name": "Ground", "components": [{"type": "NavMeshSource", "kind": "walkable", "size": [40, 0.2, 40]}]},
  {"name": "AnchorWell", "position": [-8, 0, -8]},
  {"name": "KeyBench", "position": [-10, 0, 10], "children": [{"name": "Lamp"}]},
  {"name": "Folkvale", "components": [{"type": "PopulationManager", "quantity": 4,
     "templatesCitizens": ["templates/CitizenWoman"], "anchors": ["AnchorWell"],
     "influenceRadius": 5, "heightAnchors": 1,
     "workersDB": {"list": [{"type": "One_State", "count": 1, "actor": "templates/Baker",
                             "baseAnchor": "KeyBench", "radiusAttraction": 2}]}},
     {"type": "Log", "indicesPeriod": 0}]}]})";

crowd::populationDB population() {
    crowd::ActorData a;
    a.quantidade = 4;
    a.adults = {"templates/CitizenWoman"};
    a.anchors = {{-8, 0, -8}};
    a.anchorRadius = 5;
    crowd::TrabalhadorData w;
    w.count = 1;
    w.nome = "templates/Baker";
    a.worker = {w};
    crowd::populationDB db;
    db.list.push_back(a);
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    crowd::resetClassWideState();
    crowd::registerComponentTypes();
    platform::Debug::echoToConsole(false);
    platform::Debug::setCaptureLimit(200);

    platform::SettingsOverrides settings;
    std::string error;
    if (!text.empty() && (text[0] == '{' || text[0] == '#')) {
        auto document = platform::DataFile::parse(text, text[0] == '#', "fuzz", error);
        if (!document || !settings.addDocument(*document, "fuzz", error)) return 0;
    } else {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!settings.add(line, error)) return 0;
    }

    std::vector<std::string> errors;
    auto scene = platform::SceneDescription::parse(kScene, "Yard.json", errors);
    if (!scene) std::abort();
    auto db = population();
    if (!folkvale::PopulationSettings::apply(settings, *scene, db, "yard.xml", error)) return 0;
    if (!settings.check(*scene, error)) return 0;
    settings.applyTo(*scene);
    (void)db.toXml();
    // As params.json writes them: this must not throw.
    nlohmann::json given = nlohmann::json::object();
    for (const auto& s : settings.list()) given[s.path()] = {{"value", s.value}, {"in_files", s.fileValue}};
    (void)given.dump(2);
    return 0;
}
