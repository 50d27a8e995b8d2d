#pragma once

#include <cstdint>

#include "platform/core/ref.hpp"

namespace crowd {

class GajoCitizen;

// Translates the outcome of an attack, a courtship or a trade into the flags and the action
// number of the citizen's animation controller.
class InteractionAnimations {
  public:
    enum class MyState : std::int32_t {
        ATACK_NOinitiative_LOSE = 0,
        ATACK_NOinitiative_WIN = 1,
        ATACK_YESinitiative_LOSE = 2,
        ATACK_YESinitiative_WIN = 3,
        MATE_NOinitiative_LOSE = 4,
        MATE_NOinitiative_WIN = 5,
        MATE_YESinitiative_LOSE = 6,
        MATE_YESinitiative_WIN = 7,
        REPOUSO = 8,
        CONHECIDO = 9,
        DESCONHECIDO = 10,
        ATTEMPTMATE = 11,
        PREYCONHECIDA = 12,
        PREYDESCONHECIDA = 13,
        ATACA = 14,
        ATACAPRODUTOR = 15,
    };

    explicit InteractionAnimations(GajoCitizen& owner);

    // Sets the flags of interactionState; never clears one.
    void anima();

    MyState interactionState = MyState::REPOUSO;
    platform::Ref<GajoCitizen> _owner;
};

}  // namespace crowd
