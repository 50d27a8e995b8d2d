#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace crowd {

class GajoCitizen;

using StopInteractionHandler = std::function<void()>;

// A citizen's heartbeat: while no link is in progress its loop runs one behaviour tick
// after another, each followed by a pause; while a link is in progress it waits for the
// link to run its course and then ends it on both sides.
class Dispatcher : public platform::Component {
  public:
    void setOwner(GajoCitizen* owner);
    GajoCitizen* owner() const { return _owner.get(); }

    // The dispatch loop; started on the citizen's own component, so stopping the citizen's
    // routines ends it.
    platform::Routine init();
    // One behaviour tick and the pause after it; runs on this component.
    platform::Routine dispatch();
    void overlaysLocomotionWithEmotion();
    void hitTest();
    void enable() { isDispatcherActive = true; }
    void disable() { isDispatcherActive = false; }
    bool isActive() const { return isDispatcherActive; }
    void die();

    // Calls the subscribers of requestStopInteraction in order of subscription.
    static void PublishStopInteractionOfPartner(GajoCitizen* g1);
    // Returns a token for unsubscribing (never 0).
    static int subscribeStopInteraction(StopInteractionHandler handler);
    static void unsubscribeStopInteraction(int token);

    static void resetClassWide();

    platform::Ref<GajoCitizen> _owner;
    bool isDispatcherActive = false;
    // The loop waits for the next frame, where it takes its next turn (a tick, while no
    // link is in progress).
    bool awaitingTurn = false;
    // Class-wide: one event for all dispatchers; entries are (token, callback).
    static inline std::vector<std::pair<int, StopInteractionHandler>> requestStopInteraction;

  private:
    static platform::Routine dispatchLoop(platform::Ref<Dispatcher> self);
    static platform::Routine behaviourTick(platform::Ref<Dispatcher> self);
    static inline int nextStopToken = 1;
};

}  // namespace crowd
