/*
 * Builds, edits and prints lists of Markov states whose transitions name their destination by
 * number, not by pointer. newState numbers by count and deleteState closes the gap it leaves, so
 * ids and destinations must always shift together. Weights are shared out by
 * distribuiProbabilidades, which has to run again after transitions are added or removed. Several
 * functions change states through a const list, because constness stops at the owning pointers.
 */
#include "crowd/behaviour/state_list.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/debug.hpp"

namespace crowd::state_list {

using platform::Debug;

// The state lives on the heap, so the returned reference survives later growth of the list and
// ends when the state is deleted.
Estado& newState(StateList& list, const std::string& tit) {
    auto state = std::make_unique<Estado>();
    state->id = static_cast<std::int32_t>(list.size());
    state->titulo = tit;
    list.push_back(std::move(state));
    return *list.back();
}

Estado* getState(const StateList& list, std::int32_t id) {
    for (const auto& state : list)
        if (state->id == id) return state.get();
    return nullptr;
}

// Only the origin is looked up; destiny is stored unchecked, so the caller must make sure such a
// state exists.
void addTransition(const StateList& list, std::int32_t origin, std::int32_t destiny,
                   std::shared_ptr<MarkovTemplate::Condicao> condicao, float prob) {
    Estado* state = getState(list, origin);
    if (state != nullptr) state->addTransition(destiny, std::move(condicao), prob);
}

namespace {

int distinctDestinations(const Estado& state) {
    int count = 0;
    const auto& transitions = state.transicoes;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        bool seenBefore = false;
        for (std::size_t j = 0; j < i && !seenBefore; ++j)
            seenBefore = transitions[j].destino == transitions[i].destino;
        if (!seenBefore) ++count;
    }
    return count;
}

}  // namespace

// Transitions to 1, 2 and 1 have two distinct destinations, so all three weigh 0.5, including both
// that lead to 1.
void distribuiProbabilidades(const StateList& list) {
    for (const auto& state : list) {
        int destinations = distinctDestinations(*state);
        if (destinations == 0) continue;
        float weight = 1.0f / static_cast<float>(destinations);
        for (Estado::Transicao& transition : state->transicoes) transition.probabilidade = weight;
    }
}

// The state keeps the id it came with. If that id is already in the list, getState goes on finding
// the earlier state.
void addState(StateList& list, std::unique_ptr<Estado> s) {
    if (s) list.push_back(std::move(s));
}

void deleteState(StateList& list, std::int32_t id) {
    // Found before the loop, while the number still means this state: deleting 1 turns state 2
    // into 1.
    Estado* removed = getState(list, id);
    std::vector<std::size_t> into;
    for (const auto& state : list) {
        into.clear();
        auto& transitions = state->transicoes;
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            if (transitions[i].destino == id)
                into.push_back(i);
            else if (transitions[i].destino > id)
                --transitions[i].destino;
        }
        // Erasing from the back keeps the remaining indexes valid: with 1 and 3 to remove, erasing
        // 1 first would move the entry at 3 to 2.
        for (auto index = into.rbegin(); index != into.rend(); ++index) {
            transitions.erase(transitions.begin() + static_cast<std::ptrdiff_t>(*index));
            Debug::log(std::to_string(*index));
        }
        if (state->id > id) --state->id;
    }
    if (removed == nullptr) return;
    // Matched by address, since after renumbering the next state may carry the same id.
    list.erase(std::find_if(list.begin(), list.end(),
                            [removed](const auto& state) { return state.get() == removed; }));
}

// Without a condition the line ends in the space after destino, as in "1 2 ".
std::string transitionLine(std::int32_t id, std::int32_t destino,
                           const MarkovTemplate::Condicao* condicao) {
    std::string line = std::to_string(id) + " " + std::to_string(destino) + " ";
    if (condicao)
        for (MarkovTemplate::Sensor sensor : *condicao) line += sensorName(sensor);
    return line;
}

std::string transitionLine(const Estado& state, const Estado::Transicao& transition) {
    return transitionLine(state.id, transition.destino, transition.condicao.get());
}

void showInternalMarkov(const StateList& list) {
    Debug::log("---------------Vai carregar Markov (MarkovTemplate) ---------------------");
    for (const auto& state : list)
        for (const Estado::Transicao& transition : state->transicoes)
            Debug::log(transitionLine(*state, transition));
    Debug::log("---------------Carregou markov  (MarkovTemplate) ------------------------");
}

}  // namespace crowd::state_list
