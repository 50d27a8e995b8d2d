#pragma once

#include <cstdint>
#include <vector>

#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/sensing_flags.hpp"

namespace crowd {

// A citizen's own copy of the behaviour template: it picks the next state among the
// transitions whose conditions the citizen's sensing flags satisfy, and learns its own
// weights from the rewards of what it did.
class MarkovGajo {
public:
    // The decision engine that owns this chain; its flags decide what is eligible. Not
    // owned: the engine outlives its chain.
    const SensingFlags* parent = nullptr;
    // Copies of the template's states in its order, so a state's position is its id.
    std::vector<Estado> stateList;
    std::int32_t currentState = 0;
    std::int32_t previousState = 0;
    std::int32_t familiaridadeComEstadoMarkov = 0;

    // Copies the template as it stands now; an empty template gives a chain with no states.
    explicit MarkovGajo(const SensingFlags* parent);

    std::int32_t processMarkovChoice();
    void updatesChain(float reward);
    void showInternalMarkov() const;
    // The condition lists belong to the template, so the copies are dropped without dying.
    void die();

private:
    Estado* findState(std::int32_t id);
};

}  // namespace crowd
