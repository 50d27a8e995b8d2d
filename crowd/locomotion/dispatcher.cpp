#include "crowd/locomotion/dispatcher.hpp"

#include <algorithm>

#include "crowd/behaviour/behavior_ai.hpp"
#include "crowd/locomotion/animator_vocabulary.hpp"
#include "crowd/locomotion/gait.hpp"
#include "crowd/locomotion/interaction_handler.hpp"
#include "crowd/locomotion/walker_ai.hpp"
#include "crowd/population/citizen_factory.hpp"
#include "crowd/population/citizen_checks.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace crowd {

namespace {

using State = InteractionHandler::InteractionState;

}  // namespace

void Dispatcher::setOwner(GajoCitizen* owner) { _owner = owner; }

platform::Routine Dispatcher::init() { return dispatchLoop(platform::Ref<Dispatcher>(this)); }

platform::Routine Dispatcher::dispatch() { return behaviourTick(platform::Ref<Dispatcher>(this)); }

// The loop runs on the citizen's component but belongs to this dispatcher, so it holds the
// dispatcher by handle: either may go first when a citizen is removed.
platform::Routine Dispatcher::dispatchLoop(platform::Ref<Dispatcher> self) {
    if (!self) co_return;
    self->isDispatcherActive = true;
    co_await platform::WaitForSeconds{1.0f};
    for (;;) {
        if (!self) co_return;
        self->awaitingTurn = false;
        GajoCitizen* owner = self->_owner.get();
        if (!owner) co_return;
        InteractionHandler* handler = handlerOf(owner);
        // Zombies and removal stop this loop; should it still be resumed for an owner that
        // is not alive, or has no engine, it only waits for the next frame.
        if (alive(owner) && handler) {
            switch (handler->interactionState) {
                case State::NEPIA: {
                    platform::RoutineHandle tick = self->startRoutine(self->dispatch());
                    co_await tick;
                    break;
                }
                case State::WANTS_TO_GET_LINK: {
                    // The interval in force when the wait begins; a stop during it does not
                    // cut it short.
                    co_await platform::WaitForSeconds{owner->behavior->dispatcherSpeed};
                    if (!self) co_return;
                    if (InteractionHandler* h = handlerOf(self->_owner.get()))
                        h->interactionState = State::IN_LINK;
                    break;
                }
                case State::IN_LINK: {
                    handler->interactionState = State::NEPIA;
                    if (handler->isInteracting)
                        if (GajoCitizen* partner = handler->interactingPartner())
                            partner->stopInteraction(link_end::completed);
                    owner->stopInteraction(link_end::completed);
                    co_await platform::WaitForSeconds{1.0f};
                    break;
                }
                default:
                    break;
            }
        }
        // Every turn starts on a new frame: the sensing prepass works out the ticks due then.
        if (self) self->awaitingTurn = true;
        co_await platform::NextFrame{};
    }
}

platform::Routine Dispatcher::behaviourTick(platform::Ref<Dispatcher> self) {
    if (!self) co_return;
    if (GajoCitizen* owner = self->_owner.get(); alive(owner)) {
        self->overlaysLocomotionWithEmotion();
        BehaviorAI* ai = owner->behavior.get();
        if (WalkerAI* w = owner->walker.get(); w && ai && ai->psy)
            if (platform::Animator* anim = w->Animacao())
                anim->setFloat(AnimatorVocabulary::moodArousal, ai->psy->mood.y);
        if (ai) ai->processBehavior();
    }
    // Read after the tick: the action chosen in it sets the pause that follows.
    if (!self) co_return;
    const GajoCitizen* owner = self->_owner.get();
    if (!owner || !owner->behavior) co_return;
    co_await platform::WaitForSeconds{owner->behavior->dispatcherSpeed};
}

void Dispatcher::overlaysLocomotionWithEmotion() {
    GajoCitizen* owner = _owner.get();
    if (!owner || !owner->behavior) return;
    BehaviorAI& ai = *owner->behavior;
    if (!ai.psy) return;
    const platform::Vector3 m = ai.psy->mood;
    const bool x = m.x > 0.0f;
    const bool y = m.y > 0.0f;
    const bool z = m.z > 0.0f;
    if (x == y && y == z)
        ai.exuberance = m.y;
    else if (x == z && x != y)
        ai.relaxation = m.y;
    if (WalkerAI* w = owner->walker.get())
        if (crowd::Gait* gait = w->Gait()) gait->adjust(ai.exuberance, ai.relaxation);
}

void Dispatcher::hitTest() {
    if (GajoCitizen* owner = _owner.get()) {
        owner->bNumNeighbours = 0;
        owner->bInteractingNeighbours = 0;
    }
    for (const platform::Ref<GajoCitizen>& entry : CitizenFactory::listaGajos) {
        GajoCitizen* owner = _owner.get();
        if (!owner) {
            world().destroy(*this);
            return;
        }
        const GajoCitizen* other = entry.get();
        if (!other || other->id == owner->id) continue;
        const float d = platform::Vector3::distance(owner->transform().position(),
                                                    other->transform().position());
        if (d < owner->hitDistance) platform::Debug::log("collision");
        if (d < owner->hitDistance + 1.0f) ++owner->bInteractingNeighbours;
        if (d < owner->proxemia) ++owner->bNumNeighbours;
    }
}

void Dispatcher::die() {
    isDispatcherActive = false;
    _owner = nullptr;
}

void Dispatcher::PublishStopInteractionOfPartner(GajoCitizen* /*g1*/) {
    if (requestStopInteraction.empty()) return;
    // A copy: a subscriber may unsubscribe while it is called.
    const auto subscribers = requestStopInteraction;
    for (const auto& [token, handler] : subscribers)
        if (handler) handler();
}

int Dispatcher::subscribeStopInteraction(StopInteractionHandler handler) {
    const int token = nextStopToken++;
    requestStopInteraction.emplace_back(token, std::move(handler));
    return token;
}

void Dispatcher::unsubscribeStopInteraction(int token) {
    std::erase_if(requestStopInteraction, [token](const auto& s) { return s.first == token; });
}

// Tokens keep counting, so a handler that outlived a reset cannot drop a newer subscription.
void Dispatcher::resetClassWide() { requestStopInteraction.clear(); }

}  // namespace crowd
