#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crowd/behaviour/markov_template.hpp"

namespace crowd {

// One behaviour state with its outgoing transitions, in the order they were added (ties
// between equal weights are broken in that order).
class Estado {
public:
    class Transicao {
    public:
        std::int32_t destino = 0;
        std::shared_ptr<MarkovTemplate::Condicao> condicao;
        float probabilidade = 0.0f;
        std::int32_t numTimesPerfomed = 0;

        // Every sensor name followed by a comma ("ht,longe,"); empty for no condition.
        std::string getCondicaoAsString() const;
        // Empties the condition list; only the template's own transitions may do this,
        // since citizens' copies share the list.
        void die();
    };

    std::int32_t id = -1;
    MarkovTemplate::Tipo tipo = MarkovTemplate::Tipo::performativo;
    std::string titulo;
    std::vector<Transicao> transicoes;

    void addTransition(std::int32_t destino, std::shared_ptr<MarkovTemplate::Condicao> condicao,
                       float probab);
    void die();
};

}  // namespace crowd
