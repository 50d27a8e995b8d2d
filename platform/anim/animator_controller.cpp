/*
 * Builds an animator controller from a JSON document and answers clip lookups on the result. A
 * reader writes straight into the asset under construction: parameters first, then clips, then
 * layers, since states, blend trees and conditions turn names into indices of the lists already
 * read. A bad entry is reported and reading goes on where it can, so that one run shows as many
 * problems as possible. The shared error count decides at the end whether the caller gets the
 * asset or null, so a half-read controller is not handed out.
 */
#include "platform/anim/animator_controller.hpp"

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/anim/animator_hash.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/resources.hpp"

namespace platform {

using nlohmann::json;

// Turns a controller document into the asset. Problems are collected with the place they
// were found at (layer, state, transition...) and logged together.
class AnimatorControllerReader {
public:
    // Keeps only a reference to the asset, so the asset must outlive the reader. One reader serves
    // one document, because the error count is not reset.
    AnimatorControllerReader(AnimatorController& out, std::string source)
        : out_(out), source_(std::move(source)) {}

    // The order matters: readLayers looks up parameters and clips by name in out_, so running it
    // earlier would report valid references as unknown.
    bool read(const json& doc) {
        if (!doc.is_object()) {
            fail("", "the document must be an object");
            return false;
        }
        checkKeys(doc, "", {"parameters", "clips", "layers"});
        readParameters(doc);
        readClips(doc);
        readLayers(doc);
        return errors_ == 0;
    }

private:
    // Counting the problem makes the whole read fail, even if the caller goes on with a fallback
    // value. With source a.json and where clip 2, the message reads a.json: clip 2: must be an
    // object; an empty where drops the middle part.
    void fail(const std::string& where, const std::string& what) {
        ++errors_;
        Debug::logError(source_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // Makes a misspelled key an error; otherwise a typo such as sped for speed would leave the
    // default in place unnoticed. The value must already be known to be an object, since asking an
    // iterator for its key throws on other JSON types.
    void checkKeys(const json& o, const std::string& where,
                   std::initializer_list<std::string_view> known) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            for (auto k : known) ok = ok || it.key() == k;
            if (!ok) fail(where, "unknown key \"" + it.key() + "\"");
        }
    }

    // Optional typed field: keeps `out` when absent, reports a wrong type.
    template <class T>
    bool field(const json& o, const char* key, const std::string& where, T& out) {
        // False means either absent or unusable, and only the second has been reported. A caller
        // that must tell them apart tests contains afterwards, as requiredName does.
        auto it = o.find(key);
        if (it == o.end()) return false;
        // C++ counts bool as an arithmetic type, so it is excluded here and goes on to the type
        // check below; int and float fields end in this branch.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            // A number must fit its field: 1e300 in a float or 2.5 in an int is an error.
            std::string why;
            // For float, min() is the smallest positive normal value, so using it instead of
            // lowest() would shut out zero and negative numbers.
            auto v = numberAs<T>(*it, static_cast<double>(std::numeric_limits<T>::lowest()),
                                 static_cast<double>(std::numeric_limits<T>::max()), why);
            if (!v) {
                fail(where, "\"" + std::string(key) + "\" " + why);
                return false;
            }
            out = *v;
            return true;
        }
        bool typeOk = false;
        if constexpr (std::is_same_v<T, bool>)
            typeOk = it->is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            typeOk = it->is_string();
        else if constexpr (std::is_same_v<T, int>)
            typeOk = it->is_number_integer();
        else
            typeOk = it->is_number();
        if (!typeOk) {
            fail(where,
                 "\"" + std::string(key) + "\" has a value of the wrong type: " + it->dump());
            return false;
        }
        out = it->template get<T>();
        return true;
    }

    // A wrong type has already been reported by field, so the missing-key message is added just
    // when the key is absent.
    bool requiredName(const json& o, const std::string& where, std::string& out) {
        if (!field(o, "name", where, out)) {
            if (!o.contains("name")) fail(where, "has no \"name\"");
            return false;
        }
        if (out.empty()) {
            fail(where, "has an empty \"name\"");
            return false;
        }
        return true;
    }

    // Returns a pointer into the document, not a copy, so it holds only while the document lives.
    // Null stands for an absent key, which is silent, or a wrong type, which has been reported; an
    // empty array gives a non-null pointer.
    const json* array(const json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return nullptr;
        if (!it->is_array()) {
            fail(where, "\"" + std::string(key) + "\" must be an array");
            return nullptr;
        }
        return &*it;
    }

    static std::string quoted(const std::string& s) { return "\"" + s + "\""; }

    // Fills the parameter list and its identifier index together. An entry skipped with continue
    // is in neither, so later references to it are reported as unknown too.
    void readParameters(const json& doc) {
        const json* list = array(doc, "parameters", "");
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& p = (*list)[i];
            std::string where = "parameter " + std::to_string(i);
            if (!p.is_object()) {
                fail(where, "must be an object");
                continue;
            }
            checkKeys(p, where, {"name", "type", "default"});
            AnimatorControllerParameter param;
            if (!requiredName(p, where, param.name)) continue;
            where = "parameter " + quoted(param.name);
            std::string type;
            if (!field(p, "type", where, type)) {
                if (!p.contains("type")) fail(where, "has no \"type\"");
                continue;
            }
            if (type == "float")
                param.type = AnimatorControllerParameterType::Float;
            else if (type == "int")
                param.type = AnimatorControllerParameterType::Int;
            else if (type == "bool")
                param.type = AnimatorControllerParameterType::Bool;
            else if (type == "trigger")
                param.type = AnimatorControllerParameterType::Trigger;
            else {
                fail(where,
                     "has an unknown type " + quoted(type) + " (float, int, bool or trigger)");
                continue;
            }
            // The declared type decides which default is filled and what JSON it accepts: 2.5
            // suits a float but is an error for an int. Without the key, the zero or false from
            // the struct stays.
            switch (param.type) {
                case AnimatorControllerParameterType::Float:
                    field(p, "default", where, param.defaultFloat);
                    break;
                case AnimatorControllerParameterType::Int:
                    field(p, "default", where, param.defaultInt);
                    break;
                case AnimatorControllerParameterType::Bool:
                    field(p, "default", where, param.defaultBool);
                    break;
                case AnimatorControllerParameterType::Trigger:
                    if (p.contains("default")) fail(where, "a trigger takes no \"default\"");
                    break;
            }
            param.nameHash = animatorHash(param.name);
            // AnimatorController::parameterIndex looks up by hash alone, so two different names
            // that hash alike could not be told apart and are refused like a true duplicate. The
            // check runs before the push, or the parameter would match itself.
            for (const auto& other : out_.parameters_)
                if (other.nameHash == param.nameHash)
                    fail(where, other.name == param.name
                                    ? "is declared twice"
                                    : "has the same identifier as " + quoted(other.name));
            // The size before the push is the index the parameter is about to get: 0 for the
            // first, 1 for the second. This must stay ahead of push_back, which also moves param
            // away.
            out_.parameterIndices_.emplace(param.nameHash,
                                           static_cast<int>(out_.parameters_.size()));
            out_.parameters_.push_back(std::move(param));
        }
    }

    // The order of the accepted entries becomes the slot order, which states, blend tree motions
    // and override controllers use as indices.
    void readClips(const json& doc) {
        const json* list = array(doc, "clips", "");
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& c = (*list)[i];
            std::string where = "clip " + std::to_string(i);
            if (!c.is_object()) {
                fail(where, "must be an object");
                continue;
            }
            checkKeys(c, where, {"name", "length", "loop", "sideways", "forward", "turnRate"});
            auto clip = std::make_shared<AnimationClip>();
            if (!requiredName(c, where, clip->name)) continue;
            where = "clip " + quoted(clip->name);
            // After a wrong or missing length the clip keeps its initial value, and the range test
            // below still runs on that value.
            if (!field(c, "length", where, clip->length) && !c.contains("length"))
                fail(where, "has no \"length\"");
            // The negated comparison makes zero, negative values and NaN all fail; a plain <= 0
            // would let NaN through.
            if (!(clip->length > 0.0f)) fail(where, "needs a \"length\" above 0 seconds");
            field(c, "loop", where, clip->loop);
            field(c, "sideways", where, clip->sideways);
            field(c, "forward", where, clip->forward);
            field(c, "turnRate", where, clip->turnRate);
            if (out_.clipIndex(clip->name) >= 0) fail(where, "is declared twice");
            out_.clips_.push_back(std::move(clip));
        }
    }

    // Compares text rather than hashes, so an unknown name cannot match a parameter through a hash
    // collision.
    int parameterIndex(const std::string& name) const {
        for (std::size_t i = 0; i < out_.parameters_.size(); ++i)
            if (out_.parameters_[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // A missing clip gives -1 without a message, as a state may use a blend tree or have no
    // motion. A wrong type or an unknown name also gives -1, but is reported.
    int clipReference(const json& o, const std::string& where) {
        std::string name;
        if (!field(o, "clip", where, name)) return -1;
        int index = out_.clipIndex(name);
        if (index < 0) fail(where, "names an unknown clip " + quoted(name));
        return index;
    }

    // Each layer is read in three steps: states, default state, transitions. The last two refer to
    // states by name and may point to ones further down the document, so the full state list has
    // to exist first.
    void readLayers(const json& doc) {
        const json* list = array(doc, "layers", "");
        // The pointer is also null when the key holds a wrong type, which array has already
        // reported; the inner test leaves that case out.
        if (!list || list->empty()) {
            if (!doc.contains("layers") || (list && list->empty()))
                fail("", "needs at least one layer in \"layers\"");
            return;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& l = (*list)[i];
            std::string where = "layer " + std::to_string(i);
            if (!l.is_object()) {
                fail(where, "must be an object");
                continue;
            }
            checkKeys(l, where, {"name", "defaultState", "states", "anyStateTransitions"});
            AnimatorControllerLayer layer;
            if (!requiredName(l, where, layer.name)) continue;
            layer.nameHash = animatorHash(layer.name);
            where = "layer " + quoted(layer.name);
            for (const auto& other : out_.layers_)
                if (other.name == layer.name) fail(where, "is declared twice");
            readStates(l, where, layer);
            // Dropping the layer here guarantees that index 0 is a real state below, and that
            // "states" is an array when it is fetched again for the transitions.
            if (layer.states.empty()) {
                fail(where, "needs at least one state in \"states\"");
                continue;
            }
            std::string defaultState;
            if (field(l, "defaultState", where, defaultState)) {
                // Without the key the initial 0 stays, which is the first state read. An unknown
                // name gives -1, so 0 is put back to keep the index in range.
                layer.defaultState = stateIndex(layer, defaultState);
                if (layer.defaultState < 0) {
                    fail(where, "has an unknown \"defaultState\" " + quoted(defaultState));
                    layer.defaultState = 0;
                }
            }
            // Destinations are resolved once every state of the layer is known.
            for (std::size_t s = 0; s < layer.states.size(); ++s) {
                // Skipped entries make the two numberings differ. If document entry 0 was rejected
                // and 1 and 2 were read, stateDocIndex_ holds 1, 2, and layer.states[0] takes its
                // transitions from entry 1.
                const json& stateDoc = (*array(l, "states", where))[stateDocIndex_[s]];
                std::string stateWhere = "state " + quoted(layer.states[s].fullPath);
                readTransitions(stateDoc, "transitions", stateWhere, layer,
                                layer.states[s].transitions, false);
            }
            // Must come before the move below, which leaves layer without its states.
            readTransitions(l, "anyStateTransitions", where, layer, layer.anyStateTransitions,
                            true);
            out_.layers_.push_back(std::move(layer));
        }
    }

    // Searches this layer only, so a transition cannot lead to a state of another layer. The
    // result is a position in layer.states, so the list must not be reordered once transitions
    // store it.
    static int stateIndex(const AnimatorControllerLayer& layer, const std::string& name) {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        return -1;
    }

    void readStates(const json& l, const std::string& layerWhere, AnimatorControllerLayer& layer) {
        // The index describes one layer at a time; leftovers from the previous layer would pair
        // states with the wrong document entries.
        stateDocIndex_.clear();
        const json* list = array(l, "states", layerWhere);
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& s = (*list)[i];
            std::string where = layerWhere + ": state " + std::to_string(i);
            if (!s.is_object()) {
                fail(where, "must be an object");
                continue;
            }
            checkKeys(s, where,
                      {"name", "clip", "blendTree", "speed", "behaviours", "transitions"});
            AnimatorState state;
            if (!requiredName(s, where, state.name)) continue;
            // State Run in layer Base becomes Base.Run. Duplicates are checked within one layer
            // only, so two layers may each have a Run, and the full path is what tells them apart.
            state.fullPath = layer.name + "." + state.name;
            state.nameHash = animatorHash(state.name);
            state.fullPathHash = animatorHash(state.fullPath);
            where = "state " + quoted(state.fullPath);
            for (const auto& other : layer.states)
                if (other.nameHash == state.nameHash)
                    fail(where, other.name == state.name
                                    ? "is declared twice"
                                    : "has the same identifier as " + quoted(other.name));
            if (s.contains("clip") && s.contains("blendTree"))
                fail(where, "has both a \"clip\" and a \"blendTree\"");
            // The clip and the blend tree are both read even when both are present, so problems
            // inside either are reported. A state with neither is accepted with clip -1.
            state.clip = clipReference(s, where);
            if (auto bt = s.find("blendTree"); bt != s.end())
                state.blendTree = readBlendTree(*bt, where);
            field(s, "speed", where, state.speed);
            // Only the form of the names is checked; whether a type of that name exists is not
            // tested at this point.
            if (const json* behaviours = array(s, "behaviours", where)) {
                for (const auto& b : *behaviours) {
                    if (!b.is_string() || b.get<std::string>().empty())
                        fail(where, "\"behaviours\" must hold type names: " + b.dump());
                    else
                        state.behaviours.push_back(b.get<std::string>());
                }
            }
            layer.states.push_back(std::move(state));
            // Has to follow each push into layer.states, so that both lists stay the same length.
            // Here i counts document entries, including skipped ones.
            stateDocIndex_.push_back(i);
        }
    }

    // Returns whatever could be read, since the counted errors already make the whole read fail. A
    // problem with the parameters does not stop the motions from being checked.
    BlendTree readBlendTree(const json& b, const std::string& stateWhere) {
        BlendTree tree;
        const std::string where = stateWhere + ": blend tree";
        if (!b.is_object()) {
            fail(where, "must be an object");
            return tree;
        }
        checkKeys(b, where, {"parameters", "motions"});
        const json* params = array(b, "parameters", where);
        if (!params || params->size() != 2 || !(*params)[0].is_string() ||
            !(*params)[1].is_string()) {
            fail(where, "needs \"parameters\": the names of two float parameters");
        } else {
            // The first name sets X and the second sets Y. An unknown name stores -1, and testing
            // for it first keeps that -1 from being used to index parameters_.
            int* targets[2] = {&tree.parameterX, &tree.parameterY};
            for (int k = 0; k < 2; ++k) {
                std::string name = (*params)[k].get<std::string>();
                int index = parameterIndex(name);
                if (index < 0)
                    fail(where, "names an unknown parameter " + quoted(name));
                else if (out_.parameters_[index].type != AnimatorControllerParameterType::Float)
                    fail(where, "parameter " + quoted(name) + " is not a float");
                *targets[k] = index;
            }
        }
        const json* motions = array(b, "motions", where);
        if (!motions || motions->empty()) {
            fail(where, "needs at least one entry in \"motions\"");
            return tree;
        }
        for (std::size_t i = 0; i < motions->size(); ++i) {
            const json& m = (*motions)[i];
            std::string motionWhere = where + ": motion " + std::to_string(i);
            if (!m.is_object()) {
                fail(motionWhere, "must be an object");
                continue;
            }
            checkKeys(m, motionWhere, {"clip", "position"});
            BlendTree::Motion motion;
            motion.clip = clipReference(m, motionWhere);
            // clipReference is silent about a missing clip, which suits a state but not a motion,
            // so absence is reported here.
            if (!m.contains("clip")) fail(motionWhere, "has no \"clip\"");
            auto pos = m.find("position");
            // The size test has to precede the element tests, because indexing past the end of a
            // const JSON array is undefined behaviour.
            if (pos == m.end() || !pos->is_array() || pos->size() != 2 || !(*pos)[0].is_number() ||
                !(*pos)[1].is_number()) {
                fail(motionWhere, "needs a \"position\" [x, y]");
                continue;
            }
            // The conversion may still throw a JSON exception; catching it turns it into a counted
            // error with its place, and the remaining motions are still read.
            try {
                motion.position = pos->get<Vector2>();
            } catch (const json::exception& e) {
                fail(motionWhere, std::string("\"position\": ") + e.what());
                continue;
            }
            // Each motion is compared with those accepted before it, so three motions at one point
            // give one message for the second and two for the third.
            for (const auto& other : tree.motions)
                if (other.position == motion.position)
                    fail(motionWhere, "sits at the same position as another motion");
            tree.motions.push_back(motion);
        }
        return tree;
    }

    // Here out is a list inside layer itself. Only state names are looked up through layer, so
    // appending to out does not disturb the search.
    void readTransitions(const json& owner, const char* key, const std::string& ownerWhere,
                         const AnimatorControllerLayer& layer,
                         std::vector<AnimatorStateTransition>& out, bool anyState) {
        const json* list = array(owner, key, ownerWhere);
        if (!list) return;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& t = (*list)[i];
            std::string where = ownerWhere + ": " +
                                (anyState ? "any-state transition " : "transition ") +
                                std::to_string(i);
            if (!t.is_object()) {
                fail(where, "must be an object");
                continue;
            }
            // The key sets differ by one key each: exitTime belongs to ordinary transitions,
            // canTransitionToSelf to any-state ones. The wrong one for the kind is reported as
            // unknown.
            if (anyState)
                checkKeys(t, where,
                          {"to", "conditions", "duration", "fixedDuration", "offset",
                           "canTransitionToSelf"});
            else
                checkKeys(t, where,
                          {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset"});
            AnimatorStateTransition tr;
            std::string to;
            if (!field(t, "to", where, to)) {
                if (!t.contains("to")) fail(where, "has no destination \"to\"");
                continue;
            }
            tr.destination = stateIndex(layer, to);
            if (tr.destination < 0) {
                fail(where, "goes to an unknown state " + quoted(to));
                continue;
            }
            where += " to " + quoted(to);
            // The flag comes from the key being present and valid, not from its value: an exitTime
            // of 0 sets it, while leaving the key out does not.
            if (!anyState) tr.hasExitTime = field(t, "exitTime", where, tr.exitTime);
            field(t, "duration", where, tr.duration);
            field(t, "fixedDuration", where, tr.hasFixedDuration);
            field(t, "offset", where, tr.offset);
            field(t, "canTransitionToSelf", where, tr.canTransitionToSelf);
            // Only negative values are refused; a duration or exitTime above 1 is accepted.
            if (tr.duration < 0.0f) fail(where, "has a negative \"duration\"");
            if (tr.hasExitTime && tr.exitTime < 0.0f) fail(where, "has a negative \"exitTime\"");
            const json* conditions = array(t, "conditions", where);
            if (conditions)
                for (std::size_t c = 0; c < conditions->size(); ++c)
                    readCondition((*conditions)[c], where + ": condition " + std::to_string(c), tr);
            // Looks at the document's list rather than tr.conditions, so a list whose entries were
            // all rejected adds no misleading second message. Any-state transitions have no exit
            // time here and so need conditions. A bare "to" fails; adding an exitTime of 0.9 to an
            // ordinary transition passes.
            if (!tr.hasExitTime && (!conditions || conditions->empty()))
                fail(where,
                     "needs \"conditions\" or an \"exitTime\", or it would fire every frame");
            out.push_back(std::move(tr));
        }
    }

    // Appends to tr.conditions once the parameter, mode and any needed threshold are valid. A
    // superfluous threshold is reported but does not stop the append.
    void readCondition(const json& c, const std::string& where, AnimatorStateTransition& tr) {
        if (!c.is_object()) {
            fail(where, "must be an object");
            return;
        }
        checkKeys(c, where, {"parameter", "mode", "threshold"});
        std::string name, mode;
        if (!field(c, "parameter", where, name) || !field(c, "mode", where, mode)) {
            fail(where, "needs a \"parameter\" and a \"mode\"");
            return;
        }
        AnimatorCondition cond;
        cond.parameter = parameterIndex(name);
        // The type lookup below indexes parameters_ with this value, so -1 has to leave here.
        if (cond.parameter < 0) {
            fail(where, "names an unknown parameter " + quoted(name));
            return;
        }
        using M = AnimatorConditionMode;
        using T = AnimatorControllerParameterType;
        if (mode == "If")
            cond.mode = M::If;
        else if (mode == "IfNot")
            cond.mode = M::IfNot;
        else if (mode == "Greater")
            cond.mode = M::Greater;
        else if (mode == "Less")
            cond.mode = M::Less;
        else if (mode == "Equals")
            cond.mode = M::Equals;
        else if (mode == "NotEqual")
            cond.mode = M::NotEqual;
        else {
            fail(where, "has an unknown mode " + quoted(mode) +
                            " (If, IfNot, Greater, Less, Equals, NotEqual)");
            return;
        }
        const T type = out_.parameters_[cond.parameter].type;
        bool fits = false;
        // A trigger can only be tested with If, a bool with If or IfNot. Ordering works on floats
        // and ints, while equality is limited to ints: Equals on a float parameter is an error.
        switch (cond.mode) {
            case M::If:
                fits = type == T::Bool || type == T::Trigger;
                break;
            case M::IfNot:
                fits = type == T::Bool;
                break;
            case M::Greater:
            case M::Less:
                fits = type == T::Float || type == T::Int;
                break;
            case M::Equals:
            case M::NotEqual:
                fits = type == T::Int;
                break;
        }
        if (!fits) {
            fail(where, "mode " + quoted(mode) + " does not apply to parameter " + quoted(name));
            return;
        }
        const bool needsThreshold = cond.mode != M::If && cond.mode != M::IfNot;
        // The order of the && matters: field runs only for modes that compare with a number, so If
        // and IfNot do not read a threshold.
        if (needsThreshold && !field(c, "threshold", where, cond.threshold)) {
            if (!c.contains("threshold")) fail(where, "needs a \"threshold\"");
            return;
        }
        if (!needsThreshold && c.contains("threshold"))
            fail(where, "mode " + quoted(mode) + " takes no \"threshold\"");
        tr.conditions.push_back(cond);
    }

    AnimatorController& out_;
    std::string source_;
    int errors_ = 0;
    std::vector<std::size_t> stateDocIndex_;  // document index of each read state
};

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const std::string& path,
                                                                 const json& document) {
    // The path serves both as the stored path and as the label in error messages.
    return read(path, path, document);
}

std::shared_ptr<AnimatorController> AnimatorController::read(const std::string& path,
                                                             const std::string& source,
                                                             const json& document) {
    auto controller = std::make_shared<AnimatorController>();
    controller->path_ = path;
    // Keeps the last path component, so Characters/Hero gives the name Hero.
    controller->name_ = std::filesystem::path(path).filename().string();
    AnimatorControllerReader reader(*controller, source);
    // On failure the only owner goes out of scope, which destroys the partly filled controller.
    if (!reader.read(document)) return nullptr;
    return controller;
}

// Messages are labelled with the asset's file, while the controller keeps the path that was asked
// for. Null when the asset cannot be loaded or has problems.
std::shared_ptr<AnimatorController> AnimatorController::loadResource(const std::string& path) {
    auto asset = loadJsonAsset(path);
    return asset ? read(path, asset->file, asset->document) : nullptr;
}

// Linear search that returns the first match. readClips also uses it to detect duplicates, before
// adding the new clip.
int AnimatorController::clipIndex(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name == name) return static_cast<int>(i);
    return -1;
}

// insert reports in second whether the name was new, so one call both tests and records it. The
// set is mutable so that a const controller can remember, and it lasts as long as the controller.
bool AnimatorController::firstReportOfMissingBehaviour(const std::string& typeName) const {
    return reportedBehaviours_.insert(typeName).second;
}

}  // namespace platform
