#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/vector3.hpp"

namespace crowd {

// One thing that happened to the crowd, as it happened: who (the citizen's registration
// number, a partner's, a worker's place in the worker registry; -1 where there is none),
// when and where.
struct CrowdEvent {
    enum class Kind {
        Created,
        BecameZombie,
        Reborn,
        LinkStarted,
        LinkEnded,
        Trade,
        Courtship,
        Mating,
        Attack,
        Eating,
        Production,
        Delivery,
    };

    Kind kind = Kind::Created;
    double gameTime = 0.0;
    std::int64_t frame = 0;
    int citizen = -1;
    int other = -1;
    int worker = -1;
    platform::Vector3 position;
    // What changed hands (a trade's amount, what an eater took); 0 where nothing does.
    double amount = 0.0;
    // A word on how it went (why a link ended, whether a courtship was accepted); empty
    // where there is nothing to say. Always a literal, so it outlives the event.
    std::string_view detail;
};

// Why a link ended, the detail of a link_ended event.
namespace link_end {
inline constexpr std::string_view completed = "completed";  // the dispatch loop ran it out
inline constexpr std::string_view farApart = "far_apart";     // the partners walked apart
inline constexpr std::string_view offMesh = "off_mesh";       // no walkable ground near
inline constexpr std::string_view zombie = "zombie";          // one of them starved
inline constexpr std::string_view removed = "removed";        // a citizen left for good
inline constexpr std::string_view replaced = "replaced";      // a new link took its place
inline constexpr std::string_view stopped = "stopped";        // any other stop
}  // namespace link_end

// The name of each kind in the event log: lower case, words joined by '_'.
std::string_view eventKindName(CrowdEvent::Kind kind);

}  // namespace crowd
