/*
 * Builds and holds the behaviour table that citizens' chains are copied from. init creates the
 * states from their titles, adds the guarded transitions between them and finally distributes the
 * weights, in that order, because transitions name states by number and the distribution needs the
 * full set of rows. The other methods pass the static stateList to the state_list helpers, so all
 * MarkovTemplate objects work on one table.
 */
#include "crowd/behaviour/markov_template.hpp"

#include <initializer_list>
#include <utility>

#include "crowd/behaviour/estado.hpp"
#include "crowd/behaviour/state_list.hpp"

namespace crowd {

// Defined where Estado is a complete type, which the unique_ptr elements need in order to destroy
// their states.
MarkovTemplate::StateList MarkovTemplate::stateList;

namespace {

using S = MarkovTemplate::Sensor;

// Makes a new list on every call. MarkovGajo compares lists by address, so a table rebuilt by init
// never matches a shape copied from the earlier one.
std::shared_ptr<MarkovTemplate::Condicao> when(std::initializer_list<S> sensors) {
    return std::make_shared<MarkovTemplate::Condicao>(sensors);
}

constexpr const char* kTitles[] = {
    "S0-Repouso",    "S1-MoveMate",  "S2-MovePrey",   "S3-Wander",      "S4-Quer Mate",
    "S5-InteractM",  "S6-InteractM", "S7-Mate",       "S8-Quer Atacar", "S9-InteractA",
    "S10-InteractA", "S11-Ataca",    "S12-Emergency",
};

}  // namespace

void MarkovTemplate::init() {
    // A restarted population gets the same fresh table, never one doubled by a second build.
    stateList.clear();
    // The order of kTitles fixes the state numbers used below: the first title is state 0, the
    // last is state 12.
    for (const char* title : kTitles) newState(title);

    // The weight passed here is a placeholder for the whole table; the distribution at the end of
    // init runs over the finished rows.
    const auto add = [this](std::int32_t from, std::int32_t to, std::initializer_list<S> c) {
        addTransition(from, to, when(c), state_list::kProvisional);
    };
    // A row is eligible when all its sensors hold, even if others hold too. With ht, hu and longe
    // set, the rows to 1, 2 and 3 all qualify and the weights decide. The order of sensors within
    // a list is irrelevant, but the order of rows matters for ties.
    add(0, 1, {S::ht, S::hu, S::longe});
    add(0, 1, {S::ht, S::longe});
    add(0, 2, {S::ht, S::hu, S::longe});
    add(0, 2, {S::hu, S::longe});
    add(0, 3, {S::ht, S::longe});
    add(0, 3, {S::ht, S::hu, S::longe});
    add(0, 3, {S::hu, S::longe});
    add(0, 3, {S::longe});
    add(0, 3, {S::perto});
    add(0, 4, {S::ht, S::perto});
    add(0, 4, {S::ht, S::hu, S::perto});
    add(0, 8, {S::hu, S::perto});
    add(0, 8, {S::hu, S::ht, S::perto});
    add(0, 12, {S::emergency});

    add(1, 1, {S::ht, S::longe});
    add(1, 1, {S::ht, S::hu, S::longe});
    add(1, 2, {S::hu, S::longe});
    add(1, 4, {S::ht, S::perto});
    add(1, 4, {S::ht, S::hu, S::perto});
    add(1, 8, {S::hu, S::perto});
    add(1, 8, {S::ht, S::hu, S::perto});
    add(1, 12, {S::emergency});

    add(2, 1, {S::ht, S::longe});
    add(2, 2, {S::hu, S::longe});
    add(2, 2, {S::hu, S::ht, S::longe});
    add(2, 8, {S::hu, S::perto});
    add(2, 8, {S::ht, S::hu, S::perto});
    add(2, 4, {S::ht, S::perto});
    add(2, 4, {S::ht, S::hu, S::perto});

    add(3, 1, {S::hu, S::longe});
    add(3, 1, {S::ht, S::hu, S::longe});
    add(3, 2, {S::ht, S::longe});
    add(3, 2, {S::ht, S::hu, S::longe});
    add(3, 3, {S::ht, S::longe});
    add(3, 3, {S::ht, S::hu, S::longe});
    add(3, 3, {S::hu, S::longe});
    add(3, 3, {S::longe});
    add(3, 3, {S::perto});
    add(3, 4, {S::ht, S::perto});
    add(3, 4, {S::ht, S::hu, S::perto});
    add(3, 8, {S::hu, S::perto});
    add(3, 8, {S::ht, S::hu, S::perto});
    add(3, 12, {S::emergency});

    add(4, 1, {S::ht, S::longe});
    add(4, 2, {S::hu, S::longe});
    // conhecido leads to state 5 and desconhecido to state 6; both go on to state 7 once interact
    // holds.
    add(4, 5, {S::ht, S::perto, S::conhecido});
    add(4, 5, {S::ht, S::hu, S::perto, S::conhecido});
    add(4, 6, {S::ht, S::perto, S::desconhecido});
    add(4, 5, {S::ht, S::perto, S::conhecido});
    add(4, 6, {S::ht, S::hu, S::perto, S::desconhecido});
    add(4, 5, {S::ht, S::hu, S::perto, S::conhecido});
    add(4, 8, {S::hu, S::perto});
    add(4, 8, {S::hu, S::ht, S::perto});
    add(4, 12, {S::emergency});

    add(5, 3, {S::n_interact});
    add(5, 12, {S::emergency});
    add(5, 7, {S::interact});

    add(6, 3, {S::n_interact});
    add(6, 12, {S::emergency});
    add(6, 7, {S::interact});

    // The single way out needs n_interact. If a choice is made without it, no row is eligible and
    // the chain falls back to state 0.
    add(7, 3, {S::n_interact});

    add(8, 2, {S::hu, S::longe});
    add(8, 12, {S::emergency});
    // The same split as in state 4: conhecido leads to 9, desconhecido to 10, and both reach 11
    // through interact.
    add(8, 9, {S::hu, S::conhecido});
    add(8, 10, {S::hu, S::desconhecido});
    add(8, 4, {S::ht, S::perto});

    add(9, 3, {S::n_interact});
    add(9, 11, {S::interact});
    add(9, 12, {S::emergency});

    add(10, 3, {S::n_interact});
    add(10, 11, {S::interact});
    add(10, 12, {S::emergency});

    add(11, 3, {S::n_interact});

    // Leads back to itself, so the chain stays here while emergency holds; once it no longer does,
    // processMarkovChoice finds no row and returns to state 0.
    add(12, 12, {S::emergency});

    distribuiProbabilidades();
}

void MarkovTemplate::newState(const std::string& tit) {
    // Overrides Estado's default kind, performativo.
    state_list::newState(stateList, tit).tipo = Tipo::procedural;
}

void MarkovTemplate::addTransition(std::int32_t origin, std::int32_t destiny,
                                   std::shared_ptr<Condicao> condicao, float prob) {
    state_list::addTransition(stateList, origin, destiny, std::move(condicao), prob);
}

void MarkovTemplate::distribuiProbabilidades() { state_list::distribuiProbabilidades(stateList); }

// The state belongs to stateList: init and resetClassWide clear the list, so a pointer must not be
// kept across them.
Estado* MarkovTemplate::getState(std::int32_t id) { return state_list::getState(stateList, id); }

void MarkovTemplate::addState(std::unique_ptr<Estado> s) {
    state_list::addState(stateList, std::move(s));
}

void MarkovTemplate::deleteState(std::int32_t id) { state_list::deleteState(stateList, id); }

void MarkovTemplate::showInternalMarkov() { state_list::showInternalMarkov(stateList); }

// Chains already copied from the table keep their condition lists (shared ownership).
void MarkovTemplate::resetClassWide() { stateList.clear(); }

std::string sensorName(MarkovTemplate::Sensor sensor) {
    switch (sensor) {
        case S::ht: return "ht";
        case S::hu: return "hu";
        case S::longe: return "longe";
        case S::perto: return "perto";
        case S::conhecido: return "conhecido";
        case S::desconhecido: return "desconhecido";
        case S::interact: return "interact";
        case S::n_interact: return "n_interact";
        case S::emergency: return "emergency";
    }
    // Reached for values outside the enumeration, which a condition may hold: 12 gives "12".
    return std::to_string(static_cast<std::int32_t>(sensor));
}

}  // namespace crowd
