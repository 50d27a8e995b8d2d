/*
 * Plain values of one population entry; two entries are equal when each field matches, lists
 * included, element by element and in the same order.
 */
#pragma once

#include <string>
#include <vector>

#include "crowd/population/trabalhador_data.hpp"
#include "platform/core/vector3.hpp"

namespace crowd {

// One population entry of the population file.
struct ActorData {
    int quantidade = 0;
    std::vector<std::string> adults;
    std::vector<std::string> children;
    std::vector<platform::Vector3> anchors;
    int anchorRadius = 0;
    int anchorHeight = 0;
    std::vector<TrabalhadorData> worker;

    bool operator==(const ActorData&) const = default;
};

}  // namespace crowd
