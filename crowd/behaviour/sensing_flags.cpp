/*
 * Answers whether a transition's condition is met by the citizen's current flags. holdsAll asks
 * holds about each sensor in the list and stops at the first failure. Most sensors read one flag,
 * while longe and perto are worked out from who is near, heat, hunger and whether producers are in
 * play.
 */
#include "crowd/behaviour/sensing_flags.hpp"

namespace crowd {

bool SensingFlags::holds(MarkovTemplate::Sensor sensor) const {
    using S = MarkovTemplate::Sensor;
    switch (sensor) {
        case S::ht: return bHeat;
        case S::hu: return bFome;
        case S::longe: return longe();
        case S::perto: return perto();
        case S::conhecido: return bConhecido;
        case S::desconhecido: return bDesconhecido;
        case S::interact: return bInteract;
        case S::n_interact: return bNInteract;
        case S::emergency: return bEmergency;
    }
    // An unnamed sensor value counts as met, so it never blocks a transition.
    return true;
}

bool SensingFlags::holdsAll(const MarkovTemplate::Condicao* condicao) const {
    if (condicao == nullptr) return true;
    for (MarkovTemplate::Sensor sensor : *condicao)
        if (!holds(sensor)) return false;
    return true;
}

// The two tables below are the rule as given; they are deliberately not complements.
bool SensingFlags::longe() const {
    const bool mate = bPertoMate;
    const bool prey = bPertoPrey;
    // Without producers and with only a mate near, heat and hunger both set make longe and perto
    // both false; both clear make them both true.
    if (!hasProdutores) {
        if (mate && prey) return false;
        if (mate) return !bHeat;
        if (prey) return !bFome;
        return true;
    }
    const bool producer = bPertoProdutor;
    if (mate && prey) return producer ? false : !bFome;
    if (mate) return producer ? true : !bHeat;
    if (prey) return !bFome;
    return producer ? !bFome : true;
}

bool SensingFlags::perto() const {
    const bool mate = bPertoMate;
    const bool prey = bPertoPrey;
    if (!hasProdutores) {
        if (mate && prey) return true;
        if (mate) return !bFome;
        if (prey) return !bHeat;
        return false;
    }
    const bool producer = bPertoProdutor;
    if (mate && prey) return true;
    if (mate) return producer ? true : !bFome;
    if (prey) return producer ? !bHeat : (bFome || !bHeat);
    // With hasProdutores set and nothing near, this gives true, and so does longe, so rows guarded
    // by either can compete.
    return producer ? (bFome || !bHeat) : true;
}

}  // namespace crowd
