#pragma once

#include <cstdint>
#include <string_view>

#include "crowd/events/crowd_event.hpp"

#include "crowd/population/memory_of_relationships.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

class GajoCitizen;
class GajoWorker;

// Whether a citizen is in a link. Other citizens' scans read it, so a change tells the
// World that the citizen changed (scans worked out ahead check against that).
class LinkFlag {
  public:
    // What a change of the flag is in the World's change log: nothing else of the citizen.
    static constexpr std::uint32_t kLinkChanged = 1;

    explicit LinkFlag(const platform::Ref<GajoCitizen>& citizen) : citizen_(&citizen) {}
    LinkFlag(const LinkFlag&) = delete;
    LinkFlag& operator=(const LinkFlag& other) { return *this = static_cast<bool>(other); }
    LinkFlag& operator=(bool value) {
        if (value != value_) {
            value_ = value;
            noteChange();
        }
        return *this;
    }
    operator bool() const { return value_; }

  private:
    void noteChange() const;

    const platform::Ref<GajoCitizen>* citizen_;
    bool value_ = false;
};

// A citizen's link with a partner: the link state, the partner, the distances at which the
// partner is too close or too far, and the citizen's relationship memory, which it owns.
class InteractionHandler {
  public:
    enum class InteractionState : std::int32_t {
        NEPIA = 0,
        WANTS_TO_GET_LINK = 1,
        IN_LINK = 2,
        WANTS_TO_BREAK_LINK = 3,
        FINISHED = 4,
    };

    // Takes the distances from the owner's navigation radius, so the walker and its
    // navigation must exist already.
    explicit InteractionHandler(GajoCitizen& parent);
    InteractionHandler(const InteractionHandler&) = delete;
    InteractionHandler& operator=(const InteractionHandler&) = delete;
    ~InteractionHandler();

    GajoCitizen* interactingPartner() const { return _partner.get(); }
    void interactingPartner(GajoCitizen* partner);

    // Links this citizen (the initiator) with another one for duracao seconds; both stop.
    void start(GajoCitizen& outro, float duracao);
    // Engages with a worker; the link state and the partner are left alone.
    void start(GajoWorker& outro, float duracao);
    // Backs off a step when standing closer than interactingDistance_min to the partner.
    void stepAwayYourBreathIsTooStinky();
    // Ends the link on both sides and walks on; harmless without a link. why is told to
    // the crowd's event stream when a link was open.
    void stop(std::string_view why = link_end::stopped);
    void breakIfFarAway();
    void resetInteractionAnimationVariables();
    float engageInDialog(GajoCitizen* interactionPartner) const;
    static float psychologyAccessment(const platform::Vector3& mood1,
                                      const platform::Vector3& mood2);
    // Lets the dispatchers' class-wide stop request reach this handler's stop, and no more.
    void subscribeToStopRequests();
    void unsubscribeFromStopRequests();
    void die();

    InteractionState interactionState = InteractionState::NEPIA;
    platform::Ref<GajoCitizen> _parent;
    platform::Ref<GajoCitizen> _partner;
    LinkFlag isInteracting{_parent};
    float interactingDistance_min = 0.0f;
    float interactingDistance_max = 0.0f;
    MemoryOfRelationships Memoria;
    int walkBackAnimation = 0;

  private:
    // Tells the event stream that the open link (if any) has ended, once for both sides.
    void closeLink(std::string_view why);

    int stopRequestToken = 0;  // 0 while not subscribed
    bool linkOpen_ = false;    // a link started and not yet told as ended
};

}  // namespace crowd
