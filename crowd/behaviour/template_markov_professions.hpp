#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "crowd/behaviour/markov_template.hpp"

namespace crowd {

class Estado;

// The workers' behaviour table (base, production, delivery, transaction), built and read
// like the citizens' one but on a list of its own. No worker walks a chain made from it.
class TemplateMarkovProfessions {
public:
    // Same names and values as the citizens' enumerations, so states of both tables are the
    // same records.
    using Tipo = MarkovTemplate::Tipo;
    using Sensor = MarkovTemplate::Sensor;
    using Condicao = MarkovTemplate::Condicao;
    using StateList = MarkovTemplate::StateList;

    // Created empty on first use and kept between scenes; separate from the citizens' list.
    static StateList stateList;

    TemplateMarkovProfessions() = default;

    void init();
    // The new state keeps the kind a new state has (performativo).
    static void newState(const std::string& tit);
    void addTransition(std::int32_t origin, std::int32_t destiny,
                       std::shared_ptr<Condicao> condicao, float prob);
    void distribuiProbabilidades();
    static Estado* getState(std::int32_t id);
    void addState(std::unique_ptr<Estado> s);
    static void deleteState(std::int32_t id);
    static void showInternalMarkov();

    static void resetClassWide();
};

}  // namespace crowd
