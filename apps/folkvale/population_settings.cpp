/*
 * Sorts a run's setting overrides into those the population file decides and those left to the
 * scene. For the first kind, the value is range-checked, written into the population data and the
 * setting marked with the file's name; the rest pass through untouched. Worker indexes run over
 * one combined list, the manager's own first and then those of every file entry. The first refusal
 * ends the pass, and values taken before it stay in the data.
 */
#include "apps/folkvale/population_settings.hpp"

#include <optional>

#include "crowd/population/population_limits.hpp"
#include "platform/core/json_types.hpp"

namespace folkvale {

namespace {

// The settings pointer refers into the scene description, so it is valid only while that
// description lives and is unchanged.
struct Manager {
    std::string path;                  // the object's path in the scene
    const nlohmann::json* settings = nullptr;
};

// Depth first, an object's own components before its children; the first match wins. A child "B"
// of a root "A" gets the path "A/B", the form a setting's object is compared with.
std::optional<Manager> findManager(const std::vector<platform::ObjectDescription>& objects,
                                   const std::string& above) {
    for (const auto& o : objects) {
        const std::string path = above.empty() ? o.name : above + "/" + o.name;
        for (const auto& c : o.components)
            if (c.type == kManagerType) return Manager{path, &c.settings};
        if (auto found = findManager(o.children, path)) return found;
    }
    return std::nullopt;
}

// A missing or differently shaped list counts as 0, which makes every worker index a file index.
std::size_t sceneWorkers(const nlohmann::json& settings) {
    const auto db = settings.find("workersDB");
    if (db == settings.end() || !db->is_object()) return 0;
    const auto list = db->find("list");
    return list != db->end() && list->is_array() ? list->size() : 0;
}

// A whole number in [lowest, highest] for a field of the file, or why not.
template <class T>
bool take(const nlohmann::json& value, double lowest, double highest, T& into, std::string& why) {
    // On failure the target keeps its value and the reason is left for the caller's message.
    auto v = platform::numberAs<T>(value, lowest, highest, why);
    if (!v) return false;
    into = *v;
    return true;
}

}  // namespace

bool PopulationSettings::apply(platform::SettingsOverrides& settings,
                               const platform::SceneDescription& scene, crowd::populationDB& db,
                               const std::string& file, std::string& error) {
    // Also guards the back() below, which needs at least one entry.
    if (db.list.empty()) return true;
    const auto manager = findManager(scene.objects, "");
    if (!manager) return true;
    using Limits = crowd::PopulationLimits;
    // The loader takes every entry in turn: the last one's quantity, radius and anchors
    // stay; the workers of all of them follow the manager's own, in order.
    crowd::ActorData& last = db.list.back();
    // Pointers into the entries' own worker lists, so writes reach the data directly; those lists
    // must not grow or shrink while these are in use.
    std::vector<crowd::TrabalhadorData*> fileWorkers;
    for (auto& entry : db.list)
        for (auto& w : entry.worker) fileWorkers.push_back(&w);
    const std::size_t ownWorkers = sceneWorkers(*manager->settings);

    for (auto& s : settings.list()) {
        if (s.onTemplate() || s.object != manager->path || s.component != kManagerType) continue;
        const auto path = s.fieldSteps();
        const std::string decides = "the population file \"" + file + "\" decides ";
        std::string why;
        bool taken = false;
        if (path[0] == "quantity" && path.size() == 1) {
            // Recorded before the value is overwritten, so the setting keeps what the file said,
            // and the refusal below can quote it.
            s.fileValue = last.quantidade;
            taken = take(s.value, 0, Limits::kMaxQuantity, last.quantidade, why);
            if (taken)
                for (auto& entry : db.list) entry.quantidade = last.quantidade;
        } else if (path[0] == "influenceRadius" && path.size() == 1) {
            s.fileValue = last.anchorRadius;
            taken = take(s.value, 0, Limits::kMaxAnchorRadius, last.anchorRadius, why);
            // The leading "and " tells the message at the end of the loop to join this on without
            // "; the value".
            if (!taken) why = "and holds the anchor radius in whole metres (AnchorRadius:); the value " + why;
        } else if (path[0] == "anchors") {
            error = s.path() + ": " + decides + "the anchors, as positions; change them there";
            return false;
        } else if (path[0] == "workersDB") {
            // Entries past the manager's own are the file's workers.
            const auto entry = path.size() >= 3 && path[1] == "list"
                                   ? platform::SettingsOverride::listIndex(path[2])
                                   : std::nullopt;
            // With 2 scene workers and 3 file workers, indexes 0 and 1 stay with the scene, 2 to 4
            // are the file's and 5 is refused below.
            if (entry && *entry < ownWorkers) continue;  // the scene's own worker
            // A setting that names no single worker stays with the scene if the scene has workers
            // or the file has none; otherwise it is refused next.
            if (!entry && (ownWorkers > 0 || fileWorkers.empty())) continue;  // the scene's list
            if (!entry || path.size() != 4) {
                error = s.path() + ": " + decides + "the workers after the manager's " +
                        std::to_string(ownWorkers) +
                        "; set one field of one (workersDB.list.N.count, radiusAttraction, "
                        "freedomDelivery)";
                return false;
            }
            const std::size_t index = *entry;
            // The subtraction cannot wrap: indexes below ownWorkers have already been skipped.
            if (index - ownWorkers >= fileWorkers.size()) {
                error = s.path() + ": there are " + std::to_string(ownWorkers + fileWorkers.size()) +
                        " workers (" + std::to_string(ownWorkers) + " of the scene, then " +
                        std::to_string(fileWorkers.size()) + " of \"" + file + "\"), numbered from 0";
                return false;
            }
            crowd::TrabalhadorData& w = *fileWorkers[index - ownWorkers];
            if (path[3] == "count") {
                s.fileValue = w.count;
                taken = take(s.value, 0, Limits::kMaxWorkerCount, w.count, why);
            } else if (path[3] == "radiusAttraction") {
                s.fileValue = w.raioAtracao;
                taken = take(s.value, 0, Limits::kMaxWorkerRadius, w.raioAtracao, why);
            } else if (path[3] == "freedomDelivery") {
                s.fileValue = w.freedom;
                taken = take(s.value, 0, Limits::kMaxWorkerRadius, w.freedom, why);
            } else {
                error = s.path() + ": " + decides + "this worker; of its fields only count, "
                        "radiusAttraction and freedomDelivery are set from here";
                return false;
            }
        } else {
            continue;  // the scene's own setting
        }
        // A value of the wrong kind gets its own message, naming both kinds, before the range
        // message is considered.
        if (!taken && !s.value.is_number()) {
            error = s.path() + ": " + s.value.dump() + " is " +
                    platform::SettingsOverride::kindOf(s.value) + "; the setting takes " +
                    platform::SettingsOverride::kindOf(s.fileValue) + " (" + decides + "it: " +
                    s.fileValue.dump() + ")";
            return false;
        }
        if (!taken) {
            const bool said = why.rfind("and ", 0) == 0;
            error = s.path() + ": " + decides + "it" + (said ? " " : "; the value ") + why;
            return false;
        }
        // Reached only once the value is in the population data; settings left to the scene have
        // already continued past this.
        s.decidedBy = file;
    }
    return true;
}

}  // namespace folkvale
