#pragma once

#include "crowd/population/gajo_citizen.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

// The two sides of a social encounter.
struct Socialize {
    Socialize(GajoCitizen* g1, GajoCitizen* g2) : _g1(g1), _g2(g2) {}

    platform::Ref<GajoCitizen> _g1;
    platform::Ref<GajoCitizen> _g2;
};

}  // namespace crowd
