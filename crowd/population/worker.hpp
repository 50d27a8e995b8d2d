#pragma once

#include <memory>

#include "crowd/population/conditional_enum_hide_attribute.hpp"
#include "crowd/population/profession.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object_template.hpp"
#include "platform/core/ref.hpp"

namespace platform {
struct AnimationClip;
}

namespace crowd {

// One worker definition as a setting of the population manager.
struct Worker {
    // "Number of action states"
    Profession::ProfessionType type = Profession::ProfessionType::One_State;
    // "Quantity of characters with this profession"
    int count = 0;
    // "3d model of the Character - T-pose"
    std::shared_ptr<const platform::ObjectTemplate> actor;
    // "Initial location - state 0"
    platform::Ref<platform::GameObject> baseAnchor;
    // "How far can the character be from the base?"
    float radiusAttraction = 0.0f;
    // "Animation of the character during *Production* mode - state 1"
    std::shared_ptr<const platform::AnimationClip> animationProduction;
    // "Delivery location - Where second state takes place"
    platform::Ref<platform::GameObject> deliveryLocation;
    // "Degree of freedom of the distance to delivery point"
    float freedomDelivery = 0.0f;
    // "Animation of the character during *Transaction* mode - state 3"
    std::shared_ptr<const platform::AnimationClip> animationTransaction;
    // Not copied: the factory decides it from the type.
    bool isWalkingAgent = false;

    // The delivery settings are shown only for two-state workers.
    static inline const ConditionalEnumHideAttribute twoStatesOnly{"type", 1};
};

}  // namespace crowd
