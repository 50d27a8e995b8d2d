/*
 * Collects the settings a scene and the object templates offer and prints them as aligned text or
 * as JSON. The gathering starts from the scene's objects, goes on with the class-wide switches and
 * ends with the templates; each component on the way passes through addComponent, which merges the
 * fields the component reads with what the files set. Results pile up in one vector of Setting, in
 * that order, and text and json only format it. Gathering resets the crowd's class-wide state, so
 * it does not belong in the middle of a run.
 */
#include "apps/folkvale/settings_listing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>

#include "apps/folkvale/scene_choice.hpp"
#include "crowd/class_wide.hpp"
#include "platform/core/component_fields.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/settings_override.hpp"

namespace folkvale {

namespace {

// What the settings a researcher reaches for mean, by COMPONENT.FIELD.
const std::map<std::string, std::string>& meanings() {
    // Keys are COMPONENT.FIELD, or a bare field name for a meaning shared by components that have
    // no entry of their own; meaningOf tries them in that order.
    static const std::map<std::string, std::string> m = {
        {"enabled", "whether the component runs"},
        {"PopulationManager.quantity",
         "citizens of the starting population (the population file, when present, decides it: use --citizens)"},
        {"PopulationManager.influenceRadius",
         "metres round an anchor within which citizens are placed (the population file decides it when present)"},
        {"PopulationManager.heightAnchors",
         "height of the anchor markers over the ground, metres (the population file decides it when present)"},
        {"PopulationManager.anchors", "the objects citizens are placed round (the population file replaces them)"},
        {"PopulationManager.templatesCitizens", "object templates of the adult citizens (the population file adds its own)"},
        {"PopulationManager.templatesChildren", "object templates of the children (the population file adds its own)"},
        {"PopulationManager.KeyPointsWorkers", "the workers' key points: where they may produce and deliver"},
        {"PopulationManager.workersDB", "worker definitions of the scene (the population file adds its own)"},
        {"PopulationManager.visualizeAnchors", "draw the anchors' markers"},
        {"PopulationManager.shareByQualityLevel",
         "share of the citizens that walk at each graphics quality level, from \"Very Low\" on (empty: all)"},
        {"Log.indicesPeriod", "seconds of game time between two diversity lines in the debug log (0: off)"},
        {"Metabolism.metabolicRate_Day", "energy a citizen spends per unit of time by day"},
        {"Metabolism.metabolicRate_Night", "energy a citizen spends per unit of time by night"},
        {"Metabolism.decayUnitOfEnergy", "step by which energy decays"},
        {"Metabolism.decayUnitOfConnectedness", "step by which connectedness decays"},
        {"Metabolism.speedOfChemicalConversion", "how fast the body's chemicals are converted"},
        {"Metabolism.boostConnectednessWithEncounters", "connectedness gained from an encounter"},
        {"MeshFilter.mesh", "the shape drawn: Box, Capsule, Sphere, Cylinder, Plane..."},
        {"MeshFilter.size", "the shape's size in metres, x y z"},
        {"MeshRenderer.color", "the colour the shape is drawn in"},
        {"NavMeshSource.size", "size of the box the navigation mesh is built on or cut round, metres"},
        {"NavMeshSource.center", "centre of that box in the object's frame, metres"},
        {"NavMeshSource.drawn", "whether a window draws the box: false where the scene's own models show what it stands for"},
        {"NavMeshSource.kind", "\"walkable\": the box's top is ground to walk on; \"obstacle\": cut out of the mesh"},
        {"MeshFilter.part", "a named part of the mesh to draw (empty: all of it)"},
        {"GajoCitizen.proxemia", "metres within which living citizens count as a citizen's neighbours"},
        {"GajoCitizen.hitDistance", "metres within which a citizen can attack another"},
        {"GajoCitizen.reproductiveDistance", "metres within which a citizen can mate"},
        {"GajoCitizen.deathRadius", "metres from its cemetery point within which a zombie is reborn"},
        {"GajoCitizen.priceMovement", "energy a citizen spends on a move"},
        {"GajoCitizen.priceAttack", "energy a citizen spends on an attack"},
        {"GajoCitizen.mWeight", "weight of motivation in the reward a citizen appraises each tick"},
        {"GajoCitizen.uWeight", "weight of urgency in the reward a citizen appraises each tick"},
        {"Global.normalDispatcherInterval", "seconds between a citizen's choices once a link ends"},
        {"Global.hasProdutores", "whether workers take part in the citizens' sensing and choices"},
        {"Global.hasNurseries", "whether a citizen born of a parent starts at one of its goal points"},
    };
    return m;
}

constexpr std::size_t kMostNested = 64;  // parts of one structured setting listed

// The order of the tests matters: is_number also holds for integers, so the whole numbers have to
// be picked out before it.
const char* kindOfValue(const nlohmann::json& v) {
    return v.is_number_integer() ? "whole number"
           : v.is_number()       ? "number"
           : v.is_boolean()      ? "true or false"
           : v.is_string()       ? "text"
           : v.is_array()        ? "list"
                                 : "table";
}

// The parts of a structured value the files fill: "workersDB.list.0.count" ...
void addParts(const std::string& prefix, const nlohmann::json& value, const std::string& meaning,
              std::vector<SettingsListing::Setting>& out, std::size_t& budget) {
    // Goes down into objects and into lists whose first element is an object or a list; a list of
    // plain values stays one setting. {"list": [{"count": 3}, {"count": 5}]} under the prefix P
    // gives P.list.0.count and P.list.1.count, and no line for P.list itself.
    auto add = [&](const std::string& path, const nlohmann::json& v) {
        if (v.is_object() || (v.is_array() && !v.empty() && (v.front().is_object() || v.front().is_array()))) {
            addParts(path, v, meaning, out, budget);
            return;
        }
        // The budget is shared by reference through the whole recursion: once it is spent, the
        // remaining parts are dropped without a word, which keeps a long table from flooding the
        // listing.
        if (budget == 0) return;
        --budget;
        // A part exists only because a file holds it, hence inFiles is true; it has no range and
        // carries the meaning of the setting it belongs to.
        out.push_back({path, kindOfValue(v), v, true, {}, {}, meaning});
    };
    if (value.is_object())
        for (const auto& [key, v] : value.items()) add(prefix + "." + key, v);
    else if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i) add(prefix + "." + std::to_string(i), value[i]);
}

// object: "" for a class of class-wide switches. addedLater: a component the layer adds at
// run time, which the files do not build (so cannot switch off).
void addComponent(const std::string& object, const platform::ComponentDescription& component,
                  std::vector<SettingsListing::Setting>& out, bool addedLater = false) {
    // A type the registry does not know adds no lines, not even for the settings the file gives
    // it.
    const auto reading = platform::ComponentFields::read(component.type, component.settings);
    if (!reading.typeKnown) return;
    auto fields = reading.fields;
    // Looks at fields as it stands at the time of the call, so the additions below count too and a
    // key is not listed twice.
    auto listed = [&](const std::string& key) {
        return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.key == key; });
    };
    // What the file sets beyond what the component was seen to read (settings read
    // through helpers of their own): their kind is what the file holds.
    for (const auto& [key, v] : component.settings.items())
        if (!listed(key)) fields.push_back({key, kindOfValue(v), {}, {}, v});
    // A component can be switched off from its settings even where it does not report the field,
    // so the line is added by hand with true as its default.
    if (!listed("enabled") && !addedLater) fields.push_back({"enabled", "true or false", {}, {}, true});
    // A structured list of plain numbers gets a kind that tells its length: a default of [0, 1, 0]
    // reads "3 numbers".
    for (auto& f : fields)
        if (f.kind == "structured" && f.value.is_array() && !f.value.empty() &&
            std::all_of(f.value.begin(), f.value.end(), [](const auto& x) { return x.is_number(); }))
            f.kind = fmt::format("{} numbers", f.value.size());
    for (const auto& f : fields) {
        const std::string path = (object.empty() ? "" : object + "/") + component.type + "." + f.key;
        const bool inFiles = component.settings.contains(f.key);
        // The value in the file wins over the component's default, and inFiles records which of
        // the two is shown.
        SettingsListing::Setting s{path, f.kind, inFiles ? component.settings[f.key] : f.value, inFiles, {}, {},
                                   SettingsListing::meaningOf(component.type, f.key)};
        // A number's own limits are no news; a narrower range is.
        const bool whole = f.kind == "whole number";
        // The widest range of an int or a float field. A whole number limited to 0 and up has a
        // lowest of 0, above the int's own, and is shown with its range; one that spans the full
        // int range is shown without. Both bounds are set together or not at all, and text relies
        // on that.
        const double typeLow = whole ? std::numeric_limits<int>::lowest() : std::numeric_limits<float>::lowest();
        const double typeHigh = whole ? std::numeric_limits<int>::max() : std::numeric_limits<float>::max();
        if (f.lowest && f.highest && (*f.lowest > typeLow || *f.highest < typeHigh)) {
            s.lowest = f.lowest;
            s.highest = f.highest;
        }
        out.push_back(s);
        // Each structured setting has a budget of its own, so a large one does not use up the
        // lines of the next.
        std::size_t budget = kMostNested;
        if (inFiles && (s.value.is_object() || (s.value.is_array() && !s.value.empty() && s.value.front().is_object())))
            addParts(path, s.value, s.meaning, out, budget);
    }
}

void addObjects(const std::string& prefix, const std::vector<platform::ObjectDescription>& objects,
                std::vector<SettingsListing::Setting>& out) {
    for (const auto& o : objects) {
        // Paths grow with the depth, as in Parent/Child; a template's children start from the
        // template's path instead of an empty prefix.
        const std::string path = prefix.empty() ? o.name : prefix + "/" + o.name;
        for (const auto& c : o.components) addComponent(path, c, out);
        addObjects(path, o.children, out);
    }
}

std::string valueText(const nlohmann::json& v) {
    if (v.is_null()) return "-";
    if (v.is_number_float()) {
        // A float field's default reads as the float it is, not its double digits.
        const double d = v.get<double>();
        // A value that survives the trip through float is printed with float's shortest digits:
        // 0.1f held as a double would read 0.10000000149011612 and comes out as 0.1. A double that
        // float cannot hold exactly keeps its own digits.
        const auto f = static_cast<float>(d);
        return static_cast<double>(f) == d ? fmt::format("{}", f) : fmt::format("{}", d);
    }
    return v.dump();
}

}  // namespace

std::string SettingsListing::meaningOf(const std::string& component, const std::string& field) {
    const auto& m = meanings();
    // The exact key first, then the field alone: "Metabolism.enabled" has no entry and takes the
    // meaning of "enabled". An unknown field gives an empty string, which text leaves off the
    // line.
    if (auto it = m.find(component + "." + field); it != m.end()) return it->second;
    if (auto it = m.find(field); it != m.end()) return it->second;
    return {};
}

std::optional<std::vector<SettingsListing::Setting>> SettingsListing::of(const std::string& sceneName,
                                                                        std::string& error) {
    std::string why;
    auto scene = SceneChoice::resolve(sceneName, why);
    if (!scene) {
        error = "--scene: " + why;
        return std::nullopt;
    }
    // The assets folder is noted before the reset and set again after it, so that the templates
    // below are read from the folder the command was started with. The types have to be registered
    // before the first addComponent, which skips those it does not know.
    const auto assetsInUse = platform::Resources::assetsRoot();
    crowd::resetClassWideState();
    platform::Resources::setAssetsRoot(assetsInUse);
    crowd::registerComponentTypes();
    std::vector<Setting> out;
    addObjects("", scene->description().objects, out);
    // Class-wide switches belong to no object, so their paths have no "OBJECT/" in front, and with
    // empty settings their values are listed as defaults. Passing true leaves out the "enabled"
    // line.
    for (const auto& type : platform::ComponentRegistry::classWideTypes())
        addComponent("", {type, nlohmann::json::object()}, out, true);

    // Every object template of the assets, as --set reaches them.
    std::vector<std::string> templates;
    // A templates folder that cannot be opened leaves the list empty instead of throwing.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assetsInUse / "templates", ec))
        if (entry.path().extension() == ".json")
            templates.push_back(platform::SettingsOverride::kTemplatesFolder + entry.path().stem().string());
    // Directory order is unspecified; sorting gives the same listing on each run.
    std::sort(templates.begin(), templates.end());
    for (const auto& path : templates) {
        auto asset = platform::loadJsonAsset(path);
        // A template that does not load is passed over, and parse problems in the others are
        // ignored: one bad file does not cost the user the rest of the listing.
        if (!asset) continue;
        std::vector<std::string> ignored;
        const auto root = platform::parseObjectDescription(asset->document, path, ignored);
        for (const auto& c : root.components) addComponent(path, c, out);
        // Components that the root's tag brings in at run time can be set too. One the template
        // already describes was listed just above with its file values and is not repeated here.
        for (const auto& type : platform::ComponentRegistry::addedAtRunTimeTo(root.tag))
            if (std::none_of(root.components.begin(), root.components.end(),
                             [&](const auto& c) { return c.type == type; }))
                addComponent(path, {type, nlohmann::json::object()}, out, true);
        addObjects(path, root.children, out);
    }
    return out;
}

std::string SettingsListing::text(const std::vector<Setting>& settings) {
    // Two passes: the first measures the columns, the second pads to them. The widths have to be
    // computed from the same text that is printed, "(default)" included.
    std::size_t pathWidth = 0, kindWidth = 0, valueWidth = 0;
    for (const auto& s : settings) {
        pathWidth = std::max(pathWidth, s.path.size());
        kindWidth = std::max(kindWidth, s.kind.size());
        // The 10 is the length of " (default)", added to values the files leave out. The column
        // stops growing at 24 characters; a longer value is printed whole and pushes the rest of
        // its own line to the right.
        valueWidth = std::min<std::size_t>(24, std::max(valueWidth, valueText(s.value).size() + (s.inFiles ? 0 : 10)));
    }
    std::string out;
    for (const auto& s : settings) {
        std::string value = valueText(s.value);
        if (!s.inFiles) value += " (default)";
        std::string line = fmt::format("{:<{}}  {:<{}}  {:<{}}", s.path, pathWidth, s.kind, kindWidth, value, valueWidth);
        // Testing lowest alone is enough, since addComponent sets both bounds or neither.
        if (s.lowest) line += fmt::format("  {:g} to {:g}", *s.lowest, *s.highest);
        if (!s.meaning.empty()) line += "  " + s.meaning;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

nlohmann::json SettingsListing::json(const std::vector<Setting>& settings) {
    nlohmann::json list = nlohmann::json::array();
    // Each entry has the same keys: a setting without a narrower range gets null for lowest and
    // highest, and the value keeps its JSON type instead of the rounded text.
    for (const auto& s : settings)
        list.push_back({{"path", s.path},
                        {"type", s.kind},
                        {"value", s.value},
                        {"in_files", s.inFiles},
                        {"lowest", s.lowest ? nlohmann::json(*s.lowest) : nlohmann::json()},
                        {"highest", s.highest ? nlohmann::json(*s.highest) : nlohmann::json()},
                        {"meaning", s.meaning}});
    return list;
}

}  // namespace folkvale
