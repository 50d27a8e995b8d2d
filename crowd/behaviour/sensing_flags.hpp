#pragma once

#include "crowd/behaviour/markov_template.hpp"

namespace crowd {

// What a citizen sensed at the start of its tick; the decision engine's sensing step fills
// it just before the chain chooses, and the chain's conditions read it.
struct SensingFlags {
    bool bFome = false;
    bool bHeat = false;
    bool bPertoProdutor = false;
    bool bProdutorExists = false;
    bool bPertoPrey = false;
    bool bPreyExists = false;
    bool bPertoMate = false;
    bool bMateExists = false;
    bool bConhecido = false;
    bool bDesconhecido = false;
    bool bInteract = false;
    bool bNInteract = false;
    // Nothing in the tick raises or clears it.
    bool bEmergency = false;
    // The population-wide "producers take part" switch as it stood when sensing ran; on
    // until the population says otherwise.
    bool hasProdutores = true;

    bool holds(MarkovTemplate::Sensor sensor) const;
    // Every sensor holds; an empty or missing condition always holds.
    bool holdsAll(const MarkovTemplate::Condicao* condicao) const;
    // No relevant partner is near.
    bool longe() const;
    // A relevant partner is near.
    bool perto() const;
};

}  // namespace crowd
