/*
 * Stores a behaviour state's outgoing transitions and tears them down. addTransition appends, so
 * insertion order is kept, and the condition list is held by shared pointer, not copied.
 */
#include "crowd/behaviour/estado.hpp"

#include <utility>

namespace crowd {

std::string Estado::Transicao::getCondicaoAsString() const {
    std::string text;
    if (!condicao) return text;
    for (MarkovTemplate::Sensor sensor : *condicao) {
        text += sensorName(sensor);
        text += ',';
    }
    return text;
}

void Estado::Transicao::die() {
    // Empties the shared list itself, so a transition elsewhere holding the same pointer would
    // then have an empty condition, which holdsAll treats as met.
    if (condicao) condicao->clear();
}

void Estado::addTransition(std::int32_t destino, std::shared_ptr<MarkovTemplate::Condicao> condicao,
                           float probab) {
    Transicao transition;
    transition.destino = destino;
    transition.condicao = std::move(condicao);
    transition.probabilidade = probab;
    transition.numTimesPerfomed = 0;
    transicoes.push_back(std::move(transition));
}

void Estado::die() {
    for (Transicao& transition : transicoes) transition.die();
    transicoes.clear();
    transicoes.shrink_to_fit();
}

}  // namespace crowd
