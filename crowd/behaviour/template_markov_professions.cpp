#include "crowd/behaviour/template_markov_professions.hpp"

#include <initializer_list>
#include <utility>

#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/state_list.hpp"

namespace crowd {

TemplateMarkovProfessions::StateList TemplateMarkovProfessions::stateList;

namespace {

using S = TemplateMarkovProfessions::Sensor;

}  // namespace

void TemplateMarkovProfessions::init() {
    // Built afresh each time, like the citizens' table, so a second build never doubles it.
    stateList.clear();
    newState("S0-Origem");
    newState("S1-Producao");
    newState("S2-Entrega");
    newState("S3-Transacion");

    const auto add = [this](std::int32_t from, std::int32_t to, std::initializer_list<S> c) {
        addTransition(from, to, std::make_shared<Condicao>(c), state_list::kProvisional);
    };
    // Origin's further ways to numbers 4 and 8 are left out: this table has no such states,
    // and a chain sent there would be stuck.
    add(0, 1, {S::hu, S::perto});
    add(1, 1, {S::hu, S::perto});
    add(1, 2, {S::perto});
    add(1, 1, {S::ht, S::longe});

    distribuiProbabilidades();
    showInternalMarkov();
}

void TemplateMarkovProfessions::newState(const std::string& tit) {
    state_list::newState(stateList, tit);
}

void TemplateMarkovProfessions::addTransition(std::int32_t origin, std::int32_t destiny,
                                              std::shared_ptr<Condicao> condicao, float prob) {
    state_list::addTransition(stateList, origin, destiny, std::move(condicao), prob);
}

void TemplateMarkovProfessions::distribuiProbabilidades() {
    state_list::distribuiProbabilidades(stateList);
}

Estado* TemplateMarkovProfessions::getState(std::int32_t id) {
    return state_list::getState(stateList, id);
}

void TemplateMarkovProfessions::addState(std::unique_ptr<Estado> s) {
    state_list::addState(stateList, std::move(s));
}

void TemplateMarkovProfessions::deleteState(std::int32_t id) {
    state_list::deleteState(stateList, id);
}

void TemplateMarkovProfessions::showInternalMarkov() { state_list::showInternalMarkov(stateList); }

void TemplateMarkovProfessions::resetClassWide() { stateList.clear(); }

}  // namespace crowd
