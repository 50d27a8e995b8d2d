#pragma once

namespace crowd {

class GajoCitizen;

// A citizen's repertoire of concrete actions, as far as the appraisal relies on it: the
// trial forms of trading and courting that price an encounter without carrying it out.
class Actions {
public:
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
