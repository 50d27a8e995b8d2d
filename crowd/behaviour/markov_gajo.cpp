/*
 * Gives one citizen a private, learning copy of the shared behaviour table. The constructor copies
 * states and weights but shares the condition lists. processMarkovChoice moves currentState along
 * the heaviest transition whose sensors hold and remembers where it came from in previousState.
 * updatesChain then reads that pair to shift weight towards the move just made, so it has to
 * follow the choice it rewards.
 */
#include "crowd/behaviour/markov_gajo.hpp"

#include "crowd/behaviour/state_list.hpp"
#include "platform/core/debug.hpp"
#include "platform/core/random.hpp"

namespace crowd {

using platform::Debug;
using platform::Random;

MarkovGajo::MarkovGajo(const SensingFlags* parent) : parent(parent) {
    stateList.reserve(MarkovTemplate::stateList.size());
    for (const auto& source : MarkovTemplate::stateList) {
        Estado& copy = stateList.emplace_back();
        copy.id = source->id;
        copy.tipo = source->tipo;
        copy.titulo = source->titulo;
        copy.transicoes.reserve(source->transicoes.size());
        for (const Estado::Transicao& transition : source->transicoes) {
            Estado::Transicao& own = copy.transicoes.emplace_back();
            own.destino = transition.destino;
            own.probabilidade = transition.probabilidade;
            // The use count starts afresh for this citizen, while the weight above carries over
            // from the template.
            own.numTimesPerfomed = 0;
            own.condicao = transition.condicao;
        }
    }
}

Estado* MarkovGajo::findState(std::int32_t id) {
    for (Estado& state : stateList)
        if (state.id == id) return &state;
    return nullptr;
}

std::int32_t MarkovGajo::processMarkovChoice() {
    Estado* state = findState(currentState);
    // With no states, or after die, the current state is returned unchanged and neither
    // previousState nor the counts move.
    if (state == nullptr || parent == nullptr) return currentState;

    // Heaviest eligible transition; each tie is a fair coin, so among equal weights the
    // later rows are favoured (1/2, 1/4, ...).
    Estado::Transicao* chosen = nullptr;
    // Starting at 0 means a row of weight 0 can enter only through the coin toss below. A single
    // eligible row of weight 0 is therefore taken about half the time, and otherwise the chain
    // falls back to state 0.
    float best = 0.0f;
    for (Estado::Transicao& transition : state->transicoes) {
        if (!parent->holdsAll(transition.condicao.get())) continue;
        const float weight = transition.probabilidade;
        if (weight > best) {
            chosen = &transition;
            best = weight;
        } else if (weight == best) {
            if (Random::range(0, 10) >= 5) chosen = &transition;
        }
    }

    // The fallback leaves previousState and the familiarity count as they were. The table built by
    // MarkovTemplate::init has no row leading to state 0, so for a chain copied from it
    // updatesChain then finds nothing to change.
    if (chosen == nullptr) {
        currentState = 0;
        return currentState;
    }
    // A self-transition such as 3 to 3 makes both fields equal, and updatesChain then reinforces
    // the loop itself.
    previousState = currentState;
    currentState = chosen->destino;
    chosen->numTimesPerfomed += 1;
    familiaridadeComEstadoMarkov = chosen->numTimesPerfomed;
    return currentState;
}

void MarkovGajo::updatesChain(float reward) {
    // First pass: reinforce the previous state's first way into the current one and count
    // the competing ways in; second pass: spread the loss over them. No allocation per tick.
    int competing = 0;
    for (Estado& state : stateList) {
        const bool reinforced = state.id == previousState;
        for (Estado::Transicao& transition : state.transicoes) {
            if (transition.destino != currentState) continue;
            if (reinforced) {
                transition.probabilidade += reward;
                if (transition.probabilidade > 1.0f) transition.probabilidade = 1.0f;
                break;
            }
            ++competing;
        }
    }
    // Without competitors there is nothing to spread, and the division below would be by zero.
    if (competing == 0) return;

    // With a reward of 0.3 and two competing rows, the reinforced row goes from 0.5 to 0.8 and
    // each competitor loses 0.15, so one at 0.1 stops at 0.
    const float loss = reward / static_cast<float>(competing);
    for (Estado& state : stateList) {
        if (state.id == previousState) continue;
        for (Estado::Transicao& transition : state.transicoes) {
            if (transition.destino != currentState) continue;
            transition.probabilidade -= loss;
            if (transition.probabilidade < 0.0f) transition.probabilidade = 0.0f;
        }
    }
}

void MarkovGajo::showInternalMarkov() const {
    Debug::log("---------------Inicio---------------------------------------");
    for (const Estado& state : stateList)
        for (const Estado::Transicao& transition : state.transicoes)
            Debug::log("Markov Gajo " + state_list::transitionLine(state, transition));
    Debug::log("---------------Carregou---------------------------------------");
}

void MarkovGajo::die() {
    parent = nullptr;
    for (Estado& state : stateList) state.transicoes.clear();
    stateList.clear();
}

}  // namespace crowd
