/*
 * When an animator leaves a state that carries this behaviour, seven of its boolean parameters are
 * set to false, whichever of them were on; the state and the layer passed in play no part.
 */
#include "crowd/locomotion/reset_variables_interaction.hpp"

#include "crowd/locomotion/animator_vocabulary.hpp"
#include "platform/anim/animator.hpp"

namespace crowd {

void ResetVariablesInteraction::onStateExit(platform::Animator& animator,
                                            const platform::AnimatorStateInfo& /*state*/,
                                            int /*layerIndex*/) {
    using V = AnimatorVocabulary;
    animator.setBool(V::ataca, false);
    animator.setBool(V::mate, false);
    animator.setBool(V::interact, false);
    animator.setBool(V::noInitiativeWin, false);
    animator.setBool(V::noInitiativeLose, false);
    animator.setBool(V::initiativeWin, false);
    animator.setBool(V::initiativeLose, false);
}

}  // namespace crowd
