#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/markov_template.hpp"

// The operations both behaviour templates (citizens' and workers') run on their own
// class-wide state lists.
namespace crowd::state_list {

using StateList = MarkovTemplate::StateList;

// The weight a transition is added with, replaced by distribuiProbabilidades.
inline constexpr float kProvisional = 0.0f;

// Appends a state numbered after the current count and returns it.
Estado& newState(StateList& list, const std::string& tit);
// The first state whose id equals id, or none.
Estado* getState(const StateList& list, std::int32_t id);
// Adds to the state numbered origin; an unknown origin adds nothing.
void addTransition(const StateList& list, std::int32_t origin, std::int32_t destiny,
                   std::shared_ptr<MarkovTemplate::Condicao> condicao, float prob);
// Every transition of a state weighs 1/n, n being the state's number of distinct
// destinations; states without transitions are left alone.
void distribuiProbabilidades(const StateList& list);
void addState(StateList& list, std::unique_ptr<Estado> s);
// Removes the state, every transition into it, and renumbers the rest.
void deleteState(StateList& list, std::int32_t id);
// "<id> <destino> <sensor names run together>".
std::string transitionLine(const Estado& state, const Estado::Transicao& transition);
std::string transitionLine(std::int32_t id, std::int32_t destino,
                           const MarkovTemplate::Condicao* condicao);
void showInternalMarkov(const StateList& list);

}  // namespace crowd::state_list
