#pragma once

#include <functional>
#include <vector>

#include "crowd/events/crowd_event.hpp"

namespace platform {
class Component;
}

namespace crowd {

class GajoCitizen;
class GajoWorker;

// The crowd's one event stream: the crowd tells what happens (citizens created, turning
// zombie and reborn, links, trades, courtship, mating, attacks, eating, the workers'
// production and delivery) and whoever listens decides what to do with it. The crowd
// itself keeps nothing; with nobody listening an event costs one test.
class CrowdEvents {
  public:
    using Sink = std::function<void(const CrowdEvent&)>;

    // A listener, told of every event until this object goes (or the class-wide state is
    // reset).
    class Subscription {
      public:
        Subscription() = default;
        explicit Subscription(Sink sink);
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

      private:
        int id_ = 0;
    };

    static bool listened() { return !sinks().empty(); }
    static void emit(const CrowdEvent& event);

    // The event of a citizen, at its place and the world's time and frame.
    static void citizen(CrowdEvent::Kind kind, const GajoCitizen& who, const GajoCitizen* other,
                        std::string_view detail = {}, double amount = 0.0);
    // The event of a worker (numbered by its place in the worker registry), with the citizen
    // it serves when there is one.
    static void worker(CrowdEvent::Kind kind, const GajoWorker& who, const GajoCitizen* client,
                       double amount = 0.0);

    static void resetClassWide();

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    static std::vector<Entry>& sinks();
    static int subscribe(Sink sink);
    static void unsubscribe(int id);
};

}  // namespace crowd
