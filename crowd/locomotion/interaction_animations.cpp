/*
 * Turns the interaction state stored in the object into parameters of the owner's animation
 * controller. Each call of anima looks the controller up again through the owner's walker, then
 * writes the flags and action number for that state. Outcomes of fights and courtships are told
 * through flags, the other states through an action number, some with a flag beside it. Raised
 * flags stay up after the call; InteractionHandler::resetInteractionAnimationVariables lowers
 * them, but leaves the action number alone.
 */
#include "crowd/locomotion/interaction_animations.hpp"

#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_checks.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"

namespace crowd {

InteractionAnimations::InteractionAnimations(GajoCitizen& owner) : _owner(owner) {}

void InteractionAnimations::anima() {
    GajoCitizen* owner = _owner.get();
    WalkerAI* w = walkerOf(owner);
    platform::Animator* a = w ? w->Animacao() : nullptr;
    // Without a controller nothing is written, but interactionState keeps its value, so a later
    // call can still apply it.
    if (!a) return;
    using V = AnimatorVocabulary;
    switch (interactionState) {
        // The four fight outcomes differ only in their outcome flag; none of them touches the
        // action number.
        case MyState::ATACK_NOinitiative_LOSE:
            a->setBool(V::noInitiativeLose, true);
            a->setBool(V::ataca, true);
            break;
        case MyState::ATACK_NOinitiative_WIN:
            a->setBool(V::noInitiativeWin, true);
            a->setBool(V::ataca, true);
            break;
        case MyState::ATACK_YESinitiative_LOSE:
            a->setBool(V::initiativeLose, true);
            a->setBool(V::ataca, true);
            break;
        case MyState::ATACK_YESinitiative_WIN:
            a->setBool(V::initiativeWin, true);
            a->setBool(V::ataca, true);
            break;
        // Both losing courtships clear "initiativeLose" and set no outcome of their own.
        case MyState::MATE_NOinitiative_LOSE:
        case MyState::MATE_YESinitiative_LOSE:
            // Matters after ATACK_YESinitiative_LOSE, which leaves this flag up.
            a->setBool(V::initiativeLose, false);
            a->setBool(V::mate, true);
            break;
        case MyState::MATE_NOinitiative_WIN:
            a->setBool(V::noInitiativeWin, true);
            a->setBool(V::mate, true);
            break;
        case MyState::MATE_YESinitiative_WIN:
            a->setBool(V::initiativeWin, true);
            a->setBool(V::mate, true);
            break;
        case MyState::REPOUSO:
            // From here on the action number is the state's value minus 7: REPOUSO 8 gives 1,
            // ATACAPRODUTOR 15 gives 8.
            a->setInteger(V::action, 1);
            break;
        case MyState::CONHECIDO:
            a->setBool(V::mate, true);
            a->setInteger(V::action, 2);
            break;
        case MyState::DESCONHECIDO:
            a->setBool(V::mate, true);
            a->setInteger(V::action, 3);
            break;
        case MyState::ATTEMPTMATE:
            a->setBool(V::mate, true);
            a->setInteger(V::action, 4);
            break;
        case MyState::PREYCONHECIDA:
            a->setBool(V::ataca, true);
            a->setInteger(V::action, 5);
            break;
        case MyState::PREYDESCONHECIDA:
            a->setBool(V::ataca, true);
            a->setInteger(V::action, 6);
            break;
        case MyState::ATACA:
            a->setBool(V::ataca, true);
            a->setInteger(V::action, 7);
            break;
        case MyState::ATACAPRODUTOR:
            // Unlike ATACA, this raises no flag.
            a->setInteger(V::action, 8);
            break;
        default:  // outside the table: nothing
            break;
    }
}

}  // namespace crowd
