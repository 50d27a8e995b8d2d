#pragma once

#include <cstdint>

namespace crowd {

class GajoCitizen;

// A citizen's repertoire of concrete actions, as far as the appraisal relies on it: the
// trial forms of trading and courting that price an encounter without carrying it out.
class Actions {
public:
    // What a citizen is doing, as the actions track it.
    enum class TypeOfActionBeingPerformed : std::int32_t {
        NEPIA = 0,
        MOVE = 1,
        WANDER = 2,
        ATACA = 3,
        ATACA_COOPERA = 4,
        ATACA_COOPERA_WIN = 5,
        ATACA_COOPERA_LOSE = 6,
        ATACA_NAOCOOPERA = 7,
        ATTEMPT_MATE = 8,
        ATTEMPT_MATE_COOPERA = 9,
        ATTEMPT_MATE_NAOCOOPERA = 10,
        REPRODUZ = 11,
        COME_GAJO = 12,
        COME_PRODUTOR = 13,
    };

    Actions() = default;
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;
    virtual ~Actions() = default;

    // With isTradingForReal false nothing changes hands; the gain of both memories is set.
    virtual float negoceia(GajoCitizen* prey, bool isTradingForReal) = 0;
    // 1 if the courtship is accepted, else 0; sets both memories' cooperation flag.
    virtual float attemptMate(GajoCitizen* closestMate, bool isSocializingForReal) = 0;
};

}  // namespace crowd
