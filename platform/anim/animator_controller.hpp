#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/blend_tree.hpp"
#include "platform/anim/runtime_animator_controller.hpp"

namespace platform {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalised time of the source state
    float duration = 0.1f;  // seconds, or a fraction of the source state's length
    bool hasFixedDuration = true;
    float offset = 0.0f;              // normalised time at which the destination starts
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::string fullPath;  // "Base Layer.Restart"
    int nameHash = 0;
    int fullPathHash = 0;
    int clip = -1;  // index into the controller's clips; -1 with a blend tree or no motion
    std::optional<BlendTree> blendTree;
    float speed = 1.0f;
    std::vector<std::string> behaviours;  // state behaviour type names
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    int nameHash = 0;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

// A controller asset (JSON): parameters with defaults, clips, and one state machine per
// layer. Loaded with Resources::load<AnimatorController>("Folkvale/Animators/Mercadeiro").
class AnimatorController : public RuntimeAnimatorController {
public:
    // Reads a controller; every problem is logged as an error naming the source and the
    // place in the document, and any problem makes the result null.
    static std::shared_ptr<AnimatorController> fromJson(const std::string& path,
                                                        const nlohmann::json& document);
    static std::shared_ptr<AnimatorController> loadResource(const std::string& path);

    const AnimatorController* controller() const override { return this; }
    const AnimationClip* clip(std::size_t slot) const override {
        return slot < clips_.size() ? clips_[slot].get() : nullptr;
    }
    std::vector<std::shared_ptr<const AnimationClip>> animationClips() const override {
        return clips_;
    }
    const std::string& name() const override { return name_; }
    const std::string& path() const { return path_; }

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    // Index in parameters() of the parameter with this identifier; -1 when there is none.
    int parameterIndex(int nameHash) const {
        const auto it = parameterIndices_.find(nameHash);
        return it == parameterIndices_.end() ? -1 : it->second;
    }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
    // Index of a clip slot by the clip's name; -1 when there is none.
    int clipIndex(std::string_view name) const;

    // True the first time a behaviour type name is reported missing for this controller, so
    // every animator running it does not repeat the warning.
    bool firstReportOfMissingBehaviour(const std::string& typeName) const;

private:
    friend class AnimatorControllerReader;

    static std::shared_ptr<AnimatorController> read(const std::string& path,
                                                    const std::string& source,
                                                    const nlohmann::json& document);

    std::string path_;
    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::unordered_map<int, int> parameterIndices_;  // by identifier; animators ask every frame
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::vector<AnimatorControllerLayer> layers_;
    mutable std::set<std::string, std::less<>> reportedBehaviours_;
};

}  // namespace platform
