#pragma once

#include <optional>
#include <string>

#include "platform/core/vector3.hpp"

namespace crowd {

// One worker definition as the population file stores it (trabalhador: worker).
struct TrabalhadorData {
    int tipo = 0;  // 0 one state, 1 two states
    int count = 0;
    std::optional<std::string> nome;  // resource name of the worker's template
    platform::Vector3 posicao;
    float raioAtracao = 0.0f;
    std::optional<std::string> animacao;
    platform::Vector3 delivery;
    float freedom = 0.0f;
    std::optional<std::string> animacao2;

    bool operator==(const TrabalhadorData&) const = default;
};

}  // namespace crowd
