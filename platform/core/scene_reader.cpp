/*
 * Builds GameObjects from descriptions and serves their components while these read their
 * settings. build makes an object, or has its template built first, and apply then sets its
 * values, components and children, recursing into build. References cannot be resolved on the way,
 * since their target may come later, so they are queued in deferred_ until finish looks them up.
 * current_ follows the object being worked on and gives error messages their path, which is why
 * code that changes it puts the old value back.
 */
#include "platform/core/scene_reader.hpp"

#include <algorithm>

#include "platform/core/component_registry.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/input_limits.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

namespace platform {

namespace {

// Climbs the parents and puts each name in front, as in "City/House/Door".
std::string objectPath(const GameObject* o) {
    if (!o) return "(scene)";
    std::string path = o->name();
    for (const Transform* t = o->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool given(const ObjectDescription& d, std::string_view field) {
    return std::find(d.fieldsGiven.begin(), d.fieldsGiven.end(), field) != d.fieldsGiven.end();
}

}  // namespace

SceneReader::SceneReader(World& world, std::string source) : world_(world), source_(std::move(source)) {}

// Errors are counted whether they are logged or collected in rejected_. A logged one reads like:
// town.json: City/Door: "layer" has no free layer slot.
void SceneReader::error(const std::string& field, const std::string& what) {
    ++errors_;
    if (rejected_) {
        rejected_->emplace_back(field, what);
        return;
    }
    std::string where = source_ + ": " + objectPath(current_);
    if (!field.empty()) where += ": \"" + field + "\"";
    Debug::logError(where + " " + what);
}

// An object with a template passes through here twice, once for the template's description and
// once for its own, and counts twice towards the limit. The inner call creates the object, and the
// outer one applies its own values on top.
GameObject& SceneReader::build(const ObjectDescription& d, Transform* parent) {
    // Templates that include templates many times over multiply: past the limit nothing
    // more is built, and every further object stands for one inactive placeholder.
    if (tooMany_) return *tooMany_;
    if (++objectsBuilt_ > InputLimits::kMaxObjects) {
        error("", "builds more than " + std::to_string(InputLimits::kMaxObjects) +
                      " objects; the rest are left out");
        tooMany_ = &world_.createGameObject(d.name);
        tooMany_->setActive(false);
        if (parent) tooMany_->transform().setParent(parent, false);
        return *tooMany_;
    }
    GameObject* object = nullptr;
    if (!d.templatePath.empty()) {
        auto tmpl = Resources::load<ObjectTemplate>(d.templatePath);
        if (!tmpl) {
            // The depth starts at 0, so 17 templates may nest and the 18th is refused. This is
            // what ends a template that includes itself.
            error("template", "names a template that cannot be loaded: \"" + d.templatePath + "\"");
        } else if (templateDepth_ > 16) {
            error("template", "nests templates too deeply (a template that includes itself?)");
        } else {
            ++templateDepth_;
            object = &build(tmpl->description(), parent);
            --templateDepth_;
        }
    }
    // The limit may have been reached inside the template. Going on could apply this description
    // to the placeholder, renaming it or making it active.
    if (tooMany_) return *tooMany_;
    // Reached without a template, or when it failed to load or nested too deeply; the object is
    // then made plain, so its children and components are still built.
    if (!object) {
        object = &world_.createGameObject(d.name);
        if (parent) object->transform().setParent(parent, false);
        // Only roots made here are noted. The root of a template was already noted by the inner
        // call, so it is not listed twice.
        if (!parent) built_.emplace_back(*object);
    }
    apply(*object, d, !d.templatePath.empty());
    return *object;
}

void SceneReader::apply(GameObject& object, const ObjectDescription& d, bool overTemplate) {
    GameObject* saved = current_;
    current_ = &object;
    // Over a template only what this description sets replaces the template's values.
    auto set = [&](std::string_view field) { return !overTemplate || given(d, field); };
    if (set("name")) object.setName(d.name);
    if (set("tag")) object.setTag(d.tag);
    if (set("layer") && !d.layer.empty()) {
        object.setLayer(d.layer);
        // Reading the layer back shows whether the name really got a slot.
        if (object.layer() != Layers::nameToLayer(d.layer)) error("layer", "has no free layer slot");
    }
    if (set("position")) object.transform().setLocalPosition(d.position);
    if (set("rotation")) object.transform().setLocalRotation(d.rotation);
    if (set("scale")) object.transform().setLocalScale(d.scale);
    if (set("active")) object.setActive(d.active);
    for (const auto& cd : d.components) {
        Component* c = ComponentRegistry::create(cd.type, object);
        if (!c) {
            error("", "has a component of unknown type \"" + cd.type + "\"");
            continue;
        }
        componentSettings_ = &cd.settings;
        c->deserialize(cd.settings, *this);
        // Must be cleared before "enabled" is read below: claim refuses that key as long as these
        // settings count as the component's own.
        componentSettings_ = nullptr;
        bool enabled = true;
        if (read(cd.settings, "enabled", enabled)) c->setEnabled(enabled);
    }
    // Children are always built anew. Over a template they join those the template brought, even
    // when the names are equal.
    for (const auto& child : d.children) build(child, &object.transform());
    current_ = saved;
}

// Tables are told apart by address, so "type" and "enabled" are refused only at the top of a
// component's entry; a table nested inside it may use them.
bool SceneReader::claim(const nlohmann::json& settings, std::string_view key) {
    if (&settings == componentSettings_ && formatKey(key)) {
        error(std::string(key), "is the scene format's own key of a component entry, so no "
                                "component setting may use it");
        return false;
    }
    noteAsked(settings, key);
    return true;
}

void SceneReader::finish() {
    // Moved to a local list, so a callback that queues another reference cannot disturb the loop.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& f : deferred) f();
}

// For "City/House" each object called "City" is tried in turn, and the search goes on when one has
// no "House" below it. The world is asked only when nothing in this build matches.
GameObject* SceneReader::lookup(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    // Depth-first over this build's objects, active or not.
    std::vector<Transform*> stack;
    // Pushed in reverse because the stack gives back the last one first. Roots and children are
    // thus visited in the order they were built, and the first match wins.
    for (auto it = built_.rbegin(); it != built_.rend(); ++it)
        if (*it) stack.push_back(&(*it)->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name() == first) {
            if (slash == std::string_view::npos) return &t->gameObject();
            if (Transform* found = t->find(nameOrPath.substr(slash + 1))) return &found->gameObject();
        }
        const auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return world_.find(nameOrPath);
}

// An absent or null key never calls assign, so the field keeps its value. A name that finds
// nothing does call it, with null, after the error.
void SceneReader::referenceWith(const nlohmann::json& settings, std::string_view key,
                                std::function<void(GameObject*)> assign) {
    if (!claim(settings, key)) return;
    noteField(settings, key, {std::string(key), "object name", {}, {}, nullptr});
    auto it = settings.find(key);
    if (it == settings.end() || it->is_null()) return;
    if (!it->is_string()) {
        error(std::string(key), "must name an object: " + it->dump());
        return;
    }
    std::string name = it->get<std::string>();
    // The owner is kept so that an error raised during finish still names the object that asked.
    // The target's name is copied, as settings may be gone by then: referencesWith passes a table
    // local to its loop.
    Ref<GameObject> owner(current_);
    std::string field(key);
    deferred_.push_back([this, name, owner, field, assign = std::move(assign)] {
        GameObject* target = lookup(name);
        GameObject* saved = current_;
        current_ = owner.get();
        if (!target) error(field, "names an object that does not exist: \"" + name + "\"");
        assign(target);
        current_ = saved;
    });
}

void SceneReader::referencesWith(const nlohmann::json& settings, std::string_view key,
                                 std::function<void(GameObject*)> assign) {
    if (!claim(settings, key)) return;
    noteField(settings, key, {std::string(key), "list of object names", {}, {}, nlohmann::json::array()});
    auto it = settings.find(key);
    if (it == settings.end() || it->is_null()) return;
    if (!it->is_array()) {
        error(std::string(key), "must be a list of object names: " + it->dump());
        return;
    }
    for (const auto& entry : *it) {
        // Each entry is wrapped in a table of its own so that referenceWith can check and queue
        // it. Null entries are skipped, while names not found keep an empty place: ["A", null,
        // "B"] without a "B" gives two entries, the second empty.
        nlohmann::json single = {{"ref", entry}};
        referenceWith(single, "ref", assign);
    }
}

// out is written only when finish runs, so it must stay alive at the same address until then. An
// element of a vector that may still grow does not qualify.
void SceneReader::reference(const nlohmann::json& settings, std::string_view key, Ref<GameObject>& out) {
    referenceWith(settings, key, [&out](GameObject* o) { out = o; });
}

// Found objects are appended in the order of the file, after whatever out already holds.
void SceneReader::references(const nlohmann::json& settings, std::string_view key,
                             std::vector<Ref<GameObject>>& out) {
    referencesWith(settings, key, [&out](GameObject* o) { out.emplace_back(o); });
}

// Loaded at once, unlike a reference, since a template does not depend on the objects of this
// build. An absent key or empty path gives null without an error.
std::shared_ptr<const ObjectTemplate> SceneReader::objectTemplate(const nlohmann::json& settings,
                                                                  std::string_view key) {
    std::string path;
    if (!read(settings, key, path) || path.empty()) return nullptr;
    auto t = Resources::load<ObjectTemplate>(path);
    if (!t) error(std::string(key), "names a template that cannot be loaded: \"" + path + "\"");
    return t;
}

void SceneReader::templates(const nlohmann::json& settings, std::string_view key,
                            std::vector<std::shared_ptr<const ObjectTemplate>>& out) {
    if (!claim(settings, key)) return;
    noteField(settings, key, {std::string(key), "list of template paths", {}, {}, nlohmann::json::array()});
    auto it = settings.find(key);
    if (it == settings.end() || it->is_null()) return;
    if (!it->is_array()) {
        error(std::string(key), "must be a list of template paths");
        return;
    }
    for (const auto& entry : *it) {
        nlohmann::json single = {{"t", entry}};
        // Entries that are null or fail to load leave no gap, so out may end up shorter than the
        // list in the file.
        if (auto t = objectTemplate(single, "t")) out.push_back(std::move(t));
    }
}

}  // namespace platform
