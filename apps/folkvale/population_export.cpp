#include "apps/folkvale/population_export.hpp"

#include <cmath>
#include <filesystem>

#include "apps/folkvale/scene_choice.hpp"
#include "apps/folkvale/text_file.hpp"
#include "crowd/class_wide.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"

namespace folkvale {

namespace fs = std::filesystem;

namespace {

using nlohmann::json;

const json* managerSettings(const std::vector<platform::ObjectDescription>& objects) {
    for (const auto& o : objects) {
        for (const auto& c : o.components)
            if (c.type == "PopulationManager") return &c.settings;
        if (const json* s = managerSettings(o.children)) return s;
    }
    return nullptr;
}

template <class T>
T valueOr(const json& settings, const char* key, T fallback) {
    auto it = settings.find(key);
    if (it == settings.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        return fallback;
    }
}

std::vector<std::string> names(const json& settings, const char* key, const char* missing) {
    std::vector<std::string> out;
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_array()) return out;
    for (const auto& entry : *it) {
        if (entry.is_string() && !entry.get<std::string>().empty())
            out.push_back(entry.get<std::string>());
        else
            platform::Debug::logError(missing);
    }
    return out;
}

// A scene object named in the settings, by name or path; none when it is not there.
std::optional<platform::Vector3> placeOf(platform::World& world, const json& ref) {
    if (!ref.is_string()) return std::nullopt;
    if (auto* o = world.find(ref.get<std::string>())) return o->transform().position();
    return std::nullopt;
}

std::optional<std::string> text(const json& settings, const char* key) {
    auto it = settings.find(key);
    if (it == settings.end() || !it->is_string() || it->get<std::string>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

int professionType(const json& w) {
    auto it = w.find("type");
    if (it == w.end()) return 0;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) return it->get<std::string>() == "Two_States" ? 1 : 0;
    return 0;
}

}  // namespace

PopulationExport::PopulationExport(std::string scene, std::optional<std::string> out)
    : scene_(std::move(scene)), out_(std::move(out)) {}

std::string PopulationExport::target() const {
    if (out_) return *out_;
    std::string name = scene_;
    if (SceneChoice::isFile(scene_)) name = fs::path(scene_).stem().string();
    return (fs::path("out") / (name + "-population.xml")).string();
}

PopulationExport::Status PopulationExport::run(std::ostream& out, std::string& error) {
    std::string why;
    auto scene = SceneChoice::resolve(scene_, why);
    if (!scene) {
        error = "--scene: " + why;
        return Status::BadInput;
    }
    const json* settings = managerSettings(scene->description().objects);
    if (!settings) {
        error = "--scene: \"" + scene->file().string() + "\" has no PopulationManager";
        return Status::BadInput;
    }

    crowd::resetClassWideState();
    crowd::registerComponentTypes();
    platform::World world;
    world.sceneManager().load(scene->description());

    crowd::ActorData entry;
    entry.quantidade = valueOr(*settings, "quantity", 0);
    entry.adults =
        names(*settings, "templatesCitizens", "There is no associated 3d model (citizen)!");
    entry.children =
        names(*settings, "templatesChildren", "There is no associated 3d model (children)!");
    if (auto it = settings->find("anchors"); it != settings->end() && it->is_array())
        for (const auto& ref : *it) {
            if (auto p = placeOf(world, ref))
                entry.anchors.push_back(*p);
            else
                platform::Debug::logError("There is no anchors (anchor)!");
        }
    entry.anchorRadius = static_cast<int>(std::trunc(valueOr(*settings, "influenceRadius", 0.0)));
    entry.anchorHeight = static_cast<int>(std::trunc(valueOr(*settings, "heightAnchors", 1.0)));
    if (auto db = settings->find("workersDB"); db != settings->end() && db->is_object())
        if (auto list = db->find("list"); list != db->end() && list->is_array())
            for (const auto& w : *list) {
                crowd::TrabalhadorData d;
                d.tipo = professionType(w);
                d.count = valueOr(w, "count", 0);
                d.nome = text(w, "actor");
                if (auto it = w.find("baseAnchor"); it != w.end())
                    d.posicao = placeOf(world, *it).value_or(platform::Vector3{});
                d.raioAtracao = valueOr(w, "radiusAttraction", 0.0f);
                d.animacao = text(w, "animationProduction");
                if (auto it = w.find("deliveryLocation"); it != w.end())
                    d.delivery = placeOf(world, *it).value_or(platform::Vector3{});
                d.freedom = valueOr(w, "freedomDelivery", 0.0f);
                d.animacao2 = text(w, "animationTransaction");
                entry.worker.push_back(std::move(d));
            }
    document_ = {};
    document_.list.push_back(std::move(entry));

    const fs::path file = target();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder of \"" + file.string() + "\": " + ec.message();
        return Status::Failed;
    }
    if (!TextFile::write(file, document_.toXml(), error)) return Status::Failed;
    out << "folkvale export: wrote " << file.string() << " (" << document_.list.front().quantidade
        << " citizens, " << document_.list.front().anchors.size() << " anchors, "
        << document_.list.front().worker.size() << " worker definitions)\n";
    return Status::Written;
}

}  // namespace folkvale
