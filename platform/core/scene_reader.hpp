#pragma once

#include <functional>
#include <limits>
#include <type_traits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/ref.hpp"

namespace platform {

class World;
class GameObject;
class Transform;

// Builds described objects into a World and gives components what they need to read their
// settings: typed fields, references to other objects (resolved once every object of the
// build exists), templates. Problems are logged as errors naming the source file, the
// object and the field; the field keeps its default.
class SceneReader {
public:
    SceneReader(World& world, std::string source);

    // Builds one object tree (and its template, if it names one) under parent.
    GameObject& build(const ObjectDescription& description, Transform* parent);
    // Resolves references; call once after the last build.
    void finish();

    // --- for Component::deserialize ---------------------------------------------------
    // A number must fit its field: finite, whole for an integer field, within the type.
    template <class T>
    bool read(const nlohmann::json& settings, std::string_view key, T& out) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            return readInRange(settings, key, out, static_cast<double>(std::numeric_limits<T>::lowest()),
                               static_cast<double>(std::numeric_limits<T>::max()));
        }
        if (!claim(settings, key)) return false;
        if constexpr (std::is_same_v<T, bool>)
            noteField(settings, key, {std::string(key), "true or false", {}, {}, out});
        else if constexpr (std::is_convertible_v<T, std::string>)
            noteField(settings, key, {std::string(key), "text", {}, {}, std::string(out)});
        else if constexpr (std::is_constructible_v<nlohmann::json, const T&>)
            noteField(settings, key, {std::string(key), "structured", {}, {}, nlohmann::json(out)});
        else
            noteField(settings, key, {std::string(key), "structured", {}, {}, nullptr});
        auto it = settings.find(key);
        if (it == settings.end() || it->is_null()) return false;
        try {
            out = it->template get<T>();
            return true;
        } catch (const nlohmann::json::exception&) {
            error(std::string(key), "has a value of the wrong type: " + it->dump());
            return false;
        }
    }

    // A number within the field's sane range; outside it is an error and the field keeps
    // its value.
    template <class T>
    bool readInRange(const nlohmann::json& settings, std::string_view key, T& out, double lowest,
                     double highest) {
        if (!claim(settings, key)) return false;
        noteField(settings, key,
                  {std::string(key), std::is_integral_v<T> ? "whole number" : "number", lowest, highest,
                   nlohmann::json(out)});
        auto it = settings.find(key);
        if (it == settings.end() || it->is_null()) return false;
        std::string why;
        auto v = numberAs<T>(*it, lowest, highest, why);
        if (!v) {
            error(std::string(key), why);
            return false;
        }
        out = *v;
        return true;
    }

    // A value given by its name (an enumeration member); parse gives std::optional<T>. An
    // unknown name is an error and the field keeps its value.
    template <class T, class Parse>
    bool readNamed(const nlohmann::json& settings, std::string_view key, T& out, Parse parse) {
        std::string name;
        if (!read(settings, key, name)) return false;
        if (auto value = parse(name)) {
            out = *value;
            return true;
        }
        error(std::string(key), "names no known value: \"" + name + "\"");
        return false;
    }

    // An object by name or path: first among the objects of this build (active or not),
    // then among the world's active objects.
    void reference(const nlohmann::json& settings, std::string_view key, Ref<GameObject>& out);
    void references(const nlohmann::json& settings, std::string_view key,
                    std::vector<Ref<GameObject>>& out);
    template <class T>
    void reference(const nlohmann::json& settings, std::string_view key, Ref<T>& out) {
        referenceWith(settings, key, [this, key, &out](GameObject* o) {
            T* c = o ? o->template getComponent<T>() : nullptr;
            if (o && !c) error(std::string(key), "object \"" + o->name() + "\" lacks the component");
            out = c;
        });
    }
    template <class T>
    void references(const nlohmann::json& settings, std::string_view key, std::vector<Ref<T>>& out) {
        referencesWith(settings, key, [&out](GameObject* o) {
            out.push_back(o ? o->template getComponent<T>() : nullptr);
        });
    }
    // A template by resource path; null (and an error) when it cannot be loaded.
    std::shared_ptr<const ObjectTemplate> objectTemplate(const nlohmann::json& settings,
                                                         std::string_view key);
    void templates(const nlohmann::json& settings, std::string_view key,
                   std::vector<std::shared_ptr<const ObjectTemplate>>& out);

    void error(const std::string& field, const std::string& what);
    // Keys of a component's entry that belong to the scene format, not to the component.
    static bool formatKey(std::string_view key) { return key == "type" || key == "enabled"; }
    // Instead of logging: the keys a component asks of `settings` (its own, not of the
    // tables inside) and the fields it rejects go to these lists (how the settings given on
    // a command line are checked).
    using Rejection = std::pair<std::string, std::string>;  // field, what is wrong
    // What a field read takes, as the settings listing shows it: its kind ("number", "whole
    // number", "true or false", "text", "object name", ...), the range a number must lie in,
    // and the component's own value before the read (its default).
    struct FieldNote {
        std::string key;
        std::string kind;
        std::optional<double> lowest, highest;
        nlohmann::json value;
    };
    void recordInto(const nlohmann::json& settings, std::vector<std::string>* asked,
                    std::vector<Rejection>* rejected, std::vector<FieldNote>* fields = nullptr) {
        askedOf_ = &settings;
        asked_ = asked;
        rejected_ = rejected;
        fields_ = fields;
    }
    int errorCount() const { return errors_; }
    const std::string& source() const { return source_; }
    GameObject* current() const { return current_; }
    World& world() const { return world_; }
    GameObject* lookup(std::string_view nameOrPath) const;

private:
    void referenceWith(const nlohmann::json& settings, std::string_view key,
                       std::function<void(GameObject*)> assign);
    void referencesWith(const nlohmann::json& settings, std::string_view key,
                        std::function<void(GameObject*)> assign);
    void apply(GameObject& object, const ObjectDescription& d, bool isTemplateRoot);
    void noteAsked(const nlohmann::json& settings, std::string_view key) {
        if (asked_ && &settings == askedOf_) asked_->emplace_back(key);
    }
    // Notes a key a component asks of its settings; false (and an error) for a key the
    // scene format keeps for itself, which would never reach the component.
    bool claim(const nlohmann::json& settings, std::string_view key);
    void noteField(const nlohmann::json& settings, std::string_view key, FieldNote note) {
        if (!fields_ || &settings != askedOf_) return;
        for (const auto& f : *fields_)
            if (f.key == key) return;  // the first read tells the kind
        fields_->push_back(std::move(note));
    }

    World& world_;
    std::string source_;
    GameObject* current_ = nullptr;
    const nlohmann::json* componentSettings_ = nullptr;  // of the component being read
    std::vector<Ref<GameObject>> built_;  // roots of this build, in order
    std::vector<std::function<void()>> deferred_;
    int errors_ = 0;
    int templateDepth_ = 0;
    const nlohmann::json* askedOf_ = nullptr;
    std::vector<std::string>* asked_ = nullptr;
    std::vector<Rejection>* rejected_ = nullptr;
    std::vector<FieldNote>* fields_ = nullptr;
    int objectsBuilt_ = 0;
    GameObject* tooMany_ = nullptr;
};

}  // namespace platform
