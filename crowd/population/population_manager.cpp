/*
 * Reads a population's settings from the scene and hands them to the static fields of
 * CitizenFactory. deserialize fills the members, awake makes sure a FactoryWorld is present, sets
 * the key points on the terrain, takes the class-wide copies and passes the settings on, and start
 * hides the markers and passes them on again. awake has to come before start, as the anchor height
 * reaches the factory through its class-wide copy. Optional members keep "not given" apart from
 * "given but empty", and the factory is treated differently in the two cases.
 */
#include "crowd/population/population_manager.hpp"

#include <algorithm>
#include <string>

#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/factory_world.hpp"
#include "crowd/population/population_limits.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/application.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/render/quality_settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/terrain/terrain.hpp"

namespace crowd {

namespace {

using nlohmann::json;

// An array of object names; a null entry is an empty slot, kept as such.
std::optional<PopulationManager::ObjectArray> readObjects(const json& settings, const char* key,
                                                          platform::SceneReader& reader) {
    auto it = settings.find(key);
    // A missing key and a null both mean "not given" and raise no error; an empty list gives an
    // empty array instead.
    if (it == settings.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) {
        reader.error(key, "must be a list of object names: " + it->dump());
        return std::nullopt;
    }
    // Sized first: the references are filled in place once every object of the scene exists.
    PopulationManager::ObjectArray out(it->size());
    // Each entry is wrapped in a small object because the reader looks a reference up by key. It
    // is handed out[k] itself to fill, so the array must not grow from here on.
    for (std::size_t k = 0; k < it->size(); ++k)
        reader.reference(json{{"ref", (*it)[k]}}, "ref", out[k]);
    return out;
}

std::optional<PopulationManager::TemplateArray> readTemplates(const json& settings, const char* key,
                                                              platform::SceneReader& reader) {
    auto it = settings.find(key);
    if (it == settings.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) {
        reader.error(key, "must be a list of template paths: " + it->dump());
        return std::nullopt;
    }
    PopulationManager::TemplateArray out;
    // Templates come back by value, so this list may grow as it is read, unlike the object arrays.
    // One element is added per entry, which keeps the order and positions of the setting.
    for (const auto& entry : *it) out.push_back(reader.objectTemplate(json{{"t", entry}}, "t"));
    return out;
}

std::shared_ptr<const platform::AnimationClip> readClip(const json& settings, const char* key,
                                                        platform::SceneReader& reader) {
    std::string name;
    // No name, or an empty one, means no clip and is not reported here; a name that find does not
    // know is reported and gives null as well.
    if (!reader.read(settings, key, name) || name.empty()) return nullptr;
    auto clip = platform::AnimationClip::find(name);
    if (!clip)
        reader.error(key, "names an animation clip the engine does not know: \"" + name + "\"");
    return clip;
}

// Takes the name or its number. Anything else, such as 2 or "two_states", is reported and falls
// back to One_State, the value that a missing type also gets.
Profession::ProfessionType readProfession(const json& settings, platform::SceneReader& reader) {
    auto it = settings.find("type");
    if (it == settings.end() || it->is_null()) return Profession::ProfessionType::One_State;
    if (it->is_string()) {
        if (*it == "One_State") return Profession::ProfessionType::One_State;
        if (*it == "Two_States") return Profession::ProfessionType::Two_States;
    } else if (it->is_number_integer()) {
        if (*it == 0) return Profession::ProfessionType::One_State;
        if (*it == 1) return Profession::ProfessionType::Two_States;
    }
    reader.error("type", "must be One_State (0) or Two_States (1): " + it->dump());
    return Profession::ProfessionType::One_State;
}

}  // namespace

void PopulationManager::deserialize(const json& settings, platform::SceneReader& reader) {
    reader.read(settings, "visualizeAnchors", visualizeAnchors);
    using Limits = PopulationLimits;
    reader.readInRange(settings, "quantity", quantity, 0, Limits::kMaxQuantity);
    templatesCitizens = readTemplates(settings, "templatesCitizens", reader);
    templatesChildren = readTemplates(settings, "templatesChildren", reader);
    anchors = readObjects(settings, "anchors", reader);
    reader.readInRange(settings, "influenceRadius", influenceRadius, 0, Limits::kMaxAnchorRadius);
    reader.readInRange(settings, "heightAnchors", heightAnchors, -Limits::kMaxAnchorHeight,
                       Limits::kMaxAnchorHeight);
    KeyPointsWorkers = readObjects(settings, "KeyPointsWorkers", reader);
    reader.read(settings, "evolution", evolution);
    if (std::vector<float> shares; reader.read(settings, "shareByQualityLevel", shares)) {
        // A NaN fails the first comparison and makes the list invalid, which leaves the former
        // shares in place. An empty list passes and later means a full share at all quality
        // levels.
        const bool valid = std::all_of(shares.begin(), shares.end(), [](float v) {
            return v >= 0.0f && v <= 1.0f;
        });
        if (valid)
            shareByQualityLevel = std::move(shares);
        else
            reader.error("shareByQualityLevel",
                         "must be a list of shares from 0 to 1, one a quality level: " +
                             settings.at("shareByQualityLevel").dump());
    }

    auto db = settings.find("workersDB");
    if (db == settings.end() || db->is_null()) return;
    // The end iterator stands for "no list" here. An object without a list is accepted, while a
    // list that is present but not an array, null included, is an error.
    auto list = db->is_object() ? db->find("list") : db->end();
    if (!db->is_object() || (list != db->end() && !list->is_array())) {
        reader.error("workersDB", "must be {\"list\": [worker, ...]}: " + db->dump());
        return;
    }
    // From here on workersDB counts as given, even with no workers in it: the factory's
    // definitions are then cleared, whereas an absent workersDB leaves them alone.
    workersDB.emplace();
    if (list == db->end()) return;
    // Sized first, like the object arrays: each worker's references are filled in place.
    workersDB->list.resize(list->size());
    for (std::size_t k = 0; k < list->size(); ++k) {
        const json& w = (*list)[k];
        Worker& worker = workersDB->list[k];
        if (!w.is_object()) {
            reader.error("workersDB",
                         "worker " + std::to_string(k) + " is not an object: " + w.dump());
            // The malformed worker keeps its place with default values, so the workers after it
            // stay at the index they have in the scene.
            continue;
        }
        worker.type = readProfession(w, reader);
        reader.readInRange(w, "count", worker.count, 0, Limits::kMaxWorkerCount);
        worker.actor = reader.objectTemplate(w, "actor");
        reader.reference(w, "baseAnchor", worker.baseAnchor);
        reader.readInRange(w, "radiusAttraction", worker.radiusAttraction, 0.0,
                           Limits::kMaxWorkerRadius);
        worker.animationProduction = readClip(w, "animationProduction", reader);
        reader.reference(w, "deliveryLocation", worker.deliveryLocation);
        reader.readInRange(w, "freedomDelivery", worker.freedomDelivery, 0.0,
                           Limits::kMaxWorkerRadius);
        worker.animationTransaction = readClip(w, "animationTransaction", reader);
        reader.read(w, "isWalkingAgent", worker.isWalkingAgent);
    }
}

void PopulationManager::awake() {
    gameObject().setName("Folkvale");
    // Added only when the object has none, so a scene may bring its own without getting a second.
    if (!getComponent<FactoryWorld>()) addComponent<FactoryWorld>();
    // A missing navmesh is merely logged; the rest of awake still runs.
    if (!world().service<platform::NavMesh>().hasSettings())
        platform::Debug::log(
            "Looks like you forgot to create a navmesh before running, so that characters can have "
            "a "
            "walkable area. Check the window>Navigation, please :-)!");
    settleKeyPointsOnTerrain();
    // The class-wide copies must be set before the hand-over below, which reads
    // global_heightAnchors.
    global_influenceRadius = influenceRadius;
    global_heightAnchors = heightAnchors;
    global_evolution = evolution;
    copyDataFromSettingsToCitizenFactory();
}

// Moves each key point straight up or down onto the ground below or above it: one at height 3 over
// ground at 1.5 ends at 1.5 with x and z unchanged. Without an active terrain or a list of key
// points nothing moves, and empty slots are skipped.
void PopulationManager::settleKeyPointsOnTerrain() {
    const platform::Terrain* terrain = platform::Terrain::activeTerrain(world());
    if (!terrain || !KeyPointsWorkers) return;
    for (const auto& key : *KeyPointsWorkers) {
        if (!key) continue;
        platform::Vector3 p = key->transform().position();
        const float ground = terrain->groundHeight(p);
        if (p.y != ground) {
            p.y = ground;
            key->transform().setPosition(p);
        }
    }
}

void PopulationManager::start() {
    // During play the markers are hidden whatever visualizeAnchors says; outside play they stay
    // visible when it is on.
    if (platform::Application::isPlaying() || !visualizeAnchors) {
        hideMarkers(anchors,
                    "Size is greater than number of Anchors- Press the Add Key button instead. "
                    "Alternatively, readjust the size number?");
        hideMarkers(
            KeyPointsWorkers,
            "Size is greater than number of Key workers - Press the Add Key button instead. "
            "Alternatively, readjust the size number?");
    }
    // The second hand-over picks up settings changed since awake, such as quantity. It can be
    // repeated without doubling entries, because the lists it fills are replaced or emptied first.
    copyDataFromSettingsToCitizenFactory();
}

void PopulationManager::hideMarkers(const std::optional<ObjectArray>& markers,
                                    const char* missingSlotError) {
    if (!markers) return;
    for (const auto& marker : *markers) {
        // An empty slot is reported and passed over, so the markers after it are still hidden.
        if (!marker) {
            platform::Debug::logError(missingSlotError);
            continue;
        }
        // Just the renderer is switched off; the object stays, and its transform can still serve
        // as an anchor or key point.
        if (auto* renderer = marker->getComponent<platform::Renderer>())
            renderer->setEnabled(false);
    }
}

void PopulationManager::copyDataFromSettingsToCitizenFactory() {
    CitizenFactory::quantity_Production = quantity;
    CitizenFactory::walkingShare_Production = 1.0f;
    if (!shareByQualityLevel.empty()) {
        // A negative level becomes 0 before the cast, which would otherwise turn it into a huge
        // index. Levels past the end use the last share: with {0.25, 0.5, 1.0}, level 1 gives 0.5
        // and level 5 gives 1.0.
        const auto level = static_cast<std::size_t>(std::max(0, platform::QualitySettings::getQualityLevel()));
        CitizenFactory::walkingShare_Production =
            shareByQualityLevel[std::min(level, shareByQualityLevel.size() - 1)];
    }
    CitizenFactory::anchorRadius_Production = static_cast<float>(influenceRadius);
    CitizenFactory::anchorHeight_Production = static_cast<float>(global_heightAnchors);

    // Emptied even when no anchors were given, so none from an earlier hand-over remain. Empty
    // slots are passed on as they are.
    CitizenFactory::anchors_Production = {};
    if (anchors)
        for (const auto& anchor : *anchors) CitizenFactory::anchors_Production.push_back(anchor);

    // Unlike the anchors, template lists that were not given leave what the factory already holds.
    if (templatesCitizens) CitizenFactory::listaTemplates_Adults_Production = *templatesCitizens;
    if (templatesChildren) CitizenFactory::listaTemplates_Children_Production = *templatesChildren;

    if (workersDB) {
        CitizenFactory::listaDefinicaoWorkers.clear();
        for (const Worker& w : workersDB->list) {
            // dummy is reused for all workers and keeps its values from one pass to the next. Each
            // field must therefore be assigned in every pass, null references and clips included,
            // or a worker would inherit the setting of the one before it.
            dummy.tipo = w.type;
            dummy.count = w.count;
            dummy.boneco = w.actor;
            dummy.posicaoInicial = w.baseAnchor;
            dummy.animacaoInicial = w.animationProduction;
            dummy.posicaoDelivery = w.deliveryLocation;
            dummy.raioAtracao = w.radiusAttraction;
            dummy.freedom = w.freedomDelivery;
            dummy.animacao2 = w.animationTransaction;
            CitizenFactory::listaDefinicaoWorkers.push_back(dummy);
        }
    }
}

// Puts back the class-wide copies alone. The members of existing managers and the fields of
// CitizenFactory keep their values, and the next awake fills the copies again.
void PopulationManager::resetClassWide() {
    global_influenceRadius = 0;
    global_heightAnchors = 0;
    global_evolution = false;
}

}  // namespace crowd
