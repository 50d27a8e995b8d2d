#pragma once

#include <cstdint>
#include <memory>

#include "crowd/population/dna.hpp"
#include "crowd/population/gajo.hpp"
#include "crowd/population/metabolism.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

class BehaviorAI;

// A simulated adult: its registration number, life state, genome, metabolism and the
// decision engine it owns.
class GajoCitizen : public Gajo {
public:
    enum class GajoState : std::int32_t {
        INITIALIZE = 0,
        VIVO = 1,
        MORTO = 2,
        DECOMPOS = 3,
        ZOMBIE = 4,
    };

    GajoCitizen();
    ~GajoCitizen() override;

    int getId() const { return id; }

    int id = 0;
    GajoState iEstado = GajoState::INITIALIZE;
    platform::Ref<DNA> blueprint;
    platform::Ref<Metabolism> metabolism;
    std::unique_ptr<BehaviorAI> behavior;
};

}  // namespace crowd
