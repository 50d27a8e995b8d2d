/*
 * Keeps a list of component settings and writes their values into scene and template descriptions.
 * Settings come in through parse or make and end in the add that replaces by path. check then
 * follows each one through what the files describe and records the files' own value in it. The
 * apply methods use the same find and componentOf helpers but pass over what they cannot find
 * without a message, so check is where a wrong path gets reported. A second, process-wide list
 * serves templates and is set and read through the static methods.
 */
#include "platform/core/settings_overrides.hpp"

#include <algorithm>

#include "platform/core/closest_names.hpp"
#include "platform/core/component_fields.hpp"
#include "platform/core/component_registry.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"

namespace platform {

namespace {

// The process-wide list behind setForTemplates, forTemplates and resetClassWide. As a local static
// it is built on first use, so it does not depend on the order in which globals of other files are
// built.
SettingsOverrides& templateSettings() {
    static SettingsOverrides settings;
    return settings;
}

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty name, so
// the result has at least one entry.
std::vector<std::string> split(const std::string& path, char separator = '/') {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const auto at = path.find(separator, from);
        // For "Parent/Child" the first pass takes 6 characters from 0; the second starts at 7 and,
        // with at at npos, runs to the end.
        out.push_back(path.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return out;
}

// The object at a path of names below some objects; null (and why) when a name is missing.
template <class Objects>
auto find(Objects& objects, const std::string& path, const std::string& where, std::string& error)
    -> decltype(&objects.front()) {
    // The pointer type follows the constness of the list, so check can walk a const scene while
    // the apply methods get an object they may change.
    decltype(&objects.front()) found = nullptr;
    auto* level = &objects;
    std::string walked;
    for (const auto& name : split(path)) {
        found = nullptr;
        std::vector<std::string> names;
        for (auto& o : *level) {
            names.push_back(o.name);
            // Of siblings with the same name the first one counts. The loop goes on after a match
            // so that names holds the whole level.
            if (!found && o.name == name) found = &o;
        }
        if (!found) {
            // walked is the part already found: for "Parent/Chld" with Parent present, the message
            // shows the full "Parent/Chld" and the names to choose from are those of Parent's
            // children.
            error = "no object \"" + (walked.empty() ? name : walked + "/" + name) + "\" in " +
                    where + "; " + ClosestNames::describe(name, names);
            return nullptr;
        }
        walked += (walked.empty() ? "" : "/") + name;
        level = &found->children;
    }
    return found;
}

// Gives the first component of the type, or null. A second one of the same type on an object
// cannot be reached by a setting.
template <class Object>
auto componentOf(Object& object, const std::string& type) -> decltype(&object.components.front()) {
    for (auto& c : object.components)
        if (c.type == type) return &c;
    return nullptr;
}

// Takes the JSON files directly in the folder, not those in subfolders. With the error code
// passed, a folder that cannot be opened gives an empty list and no exception. Sorted because a
// directory is read in no particular order.
std::vector<std::string> templateNames() {
    std::vector<std::string> names;
    std::error_code ec;
    const auto folder = Resources::assetsRoot() / "templates";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            names.push_back(SettingsOverride::kTemplatesFolder + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A value fits where the file has another of the same kind; any number where a number is
// (a float setting written "12" takes 12.5; a whole-number setting refuses it as it reads).
bool fits(const nlohmann::json& value, const nlohmann::json& fileValue) {
    // The JSON library keeps 12, -12 and 12.5 as three different types, so comparing types alone
    // would refuse -12 where the file has 12.
    if (fileValue.is_number()) return value.is_number();
    return value.type() == fileValue.type();
}

// Each pair is a field's name, which may be empty, and the reason the component refused it.
std::vector<std::pair<std::string, std::string>> rejections(const std::string& type,
                                                             const nlohmann::json& settings) {
    return ComponentFields::read(type, settings).rejected;
}

// The names check takes for a component: those the component reads, "enabled" (when the
// files build it, so it can be switched off), and any
// other the file writes.
std::vector<std::string> fieldsOf(const ComponentDescription& component, bool switchable) {
    std::vector<std::string> fields = ComponentFields::read(component.type, component.settings).asked;
    if (switchable) fields.emplace_back("enabled");
    for (const auto& [key, value] : component.settings.items())
        if (std::find(fields.begin(), fields.end(), key) == fields.end()) fields.push_back(key);
    return fields;
}

}  // namespace

// Parsing comes first, so a malformed text leaves the list as it was.
bool SettingsOverrides::add(const std::string& text, std::string& error) {
    auto setting = SettingsOverride::parse(text, error);
    if (!setting) return false;
    add(std::move(*setting));
    return true;
}

// Replaces in place: a path given twice keeps its first position with the later value. Position
// matters when one path lies inside another, since "workersDB.list" and "workersDB.list.0.count"
// are two entries and are applied in list order. The whole entry is replaced, fileValue included,
// so check has to run after the last add.
void SettingsOverrides::add(SettingsOverride setting) {
    auto same = std::find_if(settings_.begin(), settings_.end(),
                             [&](const SettingsOverride& s) { return s.path() == setting.path(); });
    if (same != settings_.end())
        *same = std::move(setting);
    else
        settings_.push_back(std::move(setting));
}

bool SettingsOverrides::addFile(const std::filesystem::path& file, std::string& error) {
    auto document = DataFile::read(file, error);
    return document && addDocument(*document, file.string(), error);
}

// Entries are added one by one, so when a malformed one gives false, those before it stay in the
// list. The JSON library walks an object by sorted key, not in the file's order; a path therefore
// comes before the longer paths that go into it.
bool SettingsOverrides::addDocument(const nlohmann::json& document, const std::string& file,
                                    std::string& error) {
    if (!document.is_object()) {
        error = "\"" + file + "\" must be a table of OBJECT/COMPONENT.FIELD = VALUE";
        return false;
    }
    for (const auto& [path, value] : document.items()) {
        auto setting = SettingsOverride::make(path, value, error);
        if (!setting) {
            error = "\"" + file + "\": " + error;
            return false;
        }
        add(std::move(*setting));
    }
    return true;
}

// Stops at the first setting that fails; the ones before it already have their fileValue recorded.
bool SettingsOverrides::check(const SceneDescription& scene, std::string& error) {
    for (auto& setting : settings_) {
        if (!setting.decidedBy.empty()) continue;
        std::string why;
        if (!checkOne(setting, scene, why)) {
            error = setting.path() + ": " + why;
            return false;
        }
    }
    return true;
}

// Finds the object, then the component on it, then follows the field's path through the
// component's settings, and at last tries the value. The setting itself is changed only in
// fileValue, which is recorded before the value is judged.
bool SettingsOverrides::checkOne(SettingsOverride& setting, const SceneDescription& scene,
                                 std::string& error) const {
    // The object's description, from the scene or from its template's file.
    ObjectDescription templateRoot;
    // Points into the scene or into templateRoot above, and stays null for a class-wide setting.
    const ObjectDescription* object = nullptr;
    // A component the files do not carry that the layer adds at run time, or a class of
    // class-wide switches: its settings start from the component's own defaults.
    ComponentDescription added;
    // Points at one of the object's components or at added; comparing it with &added later tells
    // whether the files build the component.
    const ComponentDescription* component = nullptr;
    // Handled first because object stays null in this case: component must be set here, or the
    // lookups below would go through a null object.
    if (setting.classWide()) {
        if (!ComponentRegistry::isClassWide(setting.component)) {
            error = "\"" + setting.component + "\" keeps no class-wide switches; " +
                    ClosestNames::describe(setting.component, ComponentRegistry::classWideTypes());
            return false;
        }
        added = {setting.component, nlohmann::json::object()};
        component = &added;
    } else if (setting.onTemplate()) {
        // The path is looked up in the folder's list before loading, so a misspelt template is
        // answered with close names and not just with a failed load.
        const auto names = templateNames();
        const std::string path = setting.templatePath();
        if (std::find(names.begin(), names.end(), path) == names.end()) {
            error = "\"" + path + "\" is no object template; " + ClosestNames::describe(path, names);
            return false;
        }
        auto asset = loadJsonAsset(path);
        if (!asset) {
            error = "the template \"" + path + "\" cannot be read";
            return false;
        }
        std::vector<std::string> ignored;
        templateRoot = parseObjectDescription(asset->document, path, ignored);
        object = &templateRoot;
        // An empty child path means the template's root. Passing it to find would look for a child
        // with an empty name.
        if (const std::string child = setting.objectInTemplate(); !child.empty()) {
            object = find(templateRoot.children, child, "the template \"" + path + "\"", error);
            if (!object) return false;
        }
    } else {
        object = find(scene.objects, setting.object, "the scene \"" + scene.name + "\"", error);
        if (!object) return false;
    }

    if (!component) component = componentOf(*object, setting.component);
    // Only the root of a template can take a component added at run time; on a template's child or
    // a scene object a component the files lack is an error.
    if (!component && object == &templateRoot) {
        const auto later = ComponentRegistry::addedAtRunTimeTo(templateRoot.tag);
        if (std::find(later.begin(), later.end(), setting.component) != later.end()) {
            added = {setting.component, nlohmann::json::object()};
            component = &added;
        }
    }
    if (!component) {
        // object is not null here, as the class-wide case has its component already.
        std::vector<std::string> types;
        for (const auto& c : object->components) types.push_back(c.type);
        if (object == &templateRoot)
            for (const auto& type : ComponentRegistry::addedAtRunTimeTo(templateRoot.tag)) types.push_back(type);
        error = "the object \"" + setting.object + "\" has no component \"" + setting.component +
                "\"; " + ClosestNames::describe(setting.component, types);
        return false;
    }

    // Only what the files build can be switched off before it runs.
    const std::vector<std::string> fields = fieldsOf(*component, component != &added);
    // Only the first name is compared with the known fields: "workersDB.list.0.count" gives
    // "workersDB", and a field without a dot is taken whole.
    std::string top = setting.field.substr(0, setting.field.find('.'));
    if (std::find(fields.begin(), fields.end(), top) == fields.end()) {
        error = setting.component + " has no setting \"" + top + "\"; " +
                ClosestNames::describe(top, fields);
        return false;
    }

    // A path into a structured setting follows what the file has.
    const nlohmann::json* here = &component->settings;
    std::string reference;
    // For "workersDB.list.0.count", here moves from the settings to workersDB, its list, entry 0
    // and then count, while reference collects the names walked for the messages.
    for (const auto& name : setting.fieldSteps()) {
        reference += (reference.empty() ? "" : ".") + name;
        if (here->is_object()) {
            if (!here->contains(name)) {
                // Only the first name may be missing, since it has passed the test against fields.
                // Deeper names must be in the file.
                if (here == &component->settings) {
                    here = nullptr;  // a setting the file leaves at its default
                    break;
                }
                std::vector<std::string> keys;
                for (const auto& [key, value] : here->items()) keys.push_back(key);
                error = "\"" + reference + "\" is not in the setting; " +
                        ClosestNames::describe(name, keys);
                return false;
            }
            here = &(*here)[name];
        } else if (here->is_array()) {
            // The range is tested before the index is used: with 3 entries, 2 is the last one
            // taken. A step that is no list number gets the same message.
            const auto index = SettingsOverride::listIndex(name);
            if (!index || *index >= here->size()) {
                error = "\"" + reference + "\": the list has " + std::to_string(here->size()) +
                        " entries, numbered from 0";
                return false;
            }
            here = &(*here)[*index];
        } else {
            error = "\"" + reference + "\" goes into " + SettingsOverride::kindOf(*here) + ", which has no parts";
            return false;
        }
    }
    // With nothing in the file, a plain "workersDB" goes on to the component's own test, but
    // "workersDB.list" has no object to enter.
    if (!here && setting.field.find('.') != std::string::npos) {
        error = "the file does not set \"" + top + "\", so there is nothing to go into";
        return false;
    }
    setting.fileValue = here ? *here : nlohmann::json();
    // When the file leaves the setting out there is no kind to compare with, and only the
    // component's reading below judges the value.
    if (here && !fits(setting.value, *here)) {
        error = setting.value.dump() + " is " + SettingsOverride::kindOf(setting.value) + "; the setting takes " +
                SettingsOverride::kindOf(*here) + " (the file has " + here->dump() + ")";
        return false;
    }

    // What the component itself says of the value: anything it rejects that it took before
    // (a nested field's range, a whole number where one is read).
    nlohmann::json settings = component->settings;
    // Written into a copy, so the component keeps the files' settings for the comparison. If the
    // file leaves the setting out, this creates its key.
    settings[setting.pointer()] = setting.value;
    // Rejections the files cause by themselves are not held against the new value. Two count as
    // the same only when both name and reason match.
    const auto before = rejections(component->type, component->settings);
    for (const auto& rejected : rejections(component->type, settings))
        if (std::find(before.begin(), before.end(), rejected) == before.end()) {
            error = setting.component + " does not take " + setting.value.dump() + ": \"" +
                    (rejected.first.empty() ? top : rejected.first) + "\" " + rejected.second;
            return false;
        }
    return true;
}

// Settings are written in list order, so a later one wins where paths overlap. Paths should have
// passed check: writing through a JSON pointer to a list index past the end would lengthen the
// list with nulls, and going into a plain value throws.
void SettingsOverrides::applyTo(SceneDescription& scene) const {
    std::string ignored;
    for (const auto& setting : settings_) {
        if (setting.onTemplate() || setting.classWide() || !setting.decidedBy.empty()) continue;
        if (auto* object = find(scene.objects, setting.object, scene.name, ignored))
            if (auto* component = componentOf(*object, setting.component))
                component->settings[setting.pointer()] = setting.value;
    }
}

// Expects the template's path in the form templatePath gives. A component the template lacks is
// passed over here; for the root, addedLater gathers it.
void SettingsOverrides::applyToTemplate(const std::string& path, ObjectDescription& description) const {
    std::string ignored;
    for (const auto& setting : settings_) {
        if (!setting.onTemplate() || setting.templatePath() != path) continue;
        ObjectDescription* object = &description;
        if (const std::string child = setting.objectInTemplate(); !child.empty())
            object = find(description.children, child, path, ignored);
        if (!object) continue;
        if (auto* component = componentOf(*object, setting.component))
            component->settings[setting.pointer()] = setting.value;
    }
}

// Gathers the settings for components the template's root does not carry, one entry for each type:
// x = 1 and y = 2 on the same missing component give one description with both. Settings of the
// template's children are left out. Whether the component may be added at all is tested in check,
// not here.
std::vector<ComponentDescription> SettingsOverrides::addedLater(const std::string& path,
                                                               const ObjectDescription& root) const {
    std::vector<ComponentDescription> out;
    for (const auto& setting : settings_) {
        if (!setting.onTemplate() || setting.templatePath() != path || !setting.objectInTemplate().empty() ||
            componentOf(root, setting.component))
            continue;
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& c) { return c.type == setting.component; });
        // insert returns the new element's place, so same is good even if the vector moved its
        // storage.
        if (same == out.end()) same = out.insert(out.end(), {setting.component, nlohmann::json::object()});
        same->settings[setting.pointer()] = setting.value;
    }
    return out;
}

// Starts from an empty object, so a type without settings gives {} and not null.
nlohmann::json SettingsOverrides::classWide(std::string_view type) const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& setting : settings_)
        if (setting.classWide() && setting.component == type) out[setting.pointer()] = setting.value;
    return out;
}

// Assigns into the same static object: a reference from forTemplates stays good and shows the new
// settings, but pointers into its old list do not.
void SettingsOverrides::setForTemplates(SettingsOverrides settings) {
    templateSettings() = std::move(settings);
}

const SettingsOverrides& SettingsOverrides::forTemplates() { return templateSettings(); }

// Empties the whole process-wide list, the settings of single templates as well as the class-wide
// ones.
void SettingsOverrides::resetClassWide() { templateSettings() = SettingsOverrides(); }

}  // namespace platform
