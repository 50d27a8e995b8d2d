#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/color.hpp"

namespace crowd {

// The colours a drawn person wears: its shirt, its trousers (or skirt) and its skin, in
// the order of the person models' paints.
struct Outfit {
    enum class Kind { Genome, Baker, Farmer, Miller };

    platform::Color shirt;
    platform::Color trousers;
    platform::Color skin;

    // A citizen's clothes and skin, picked from a few of each by its genes.
    static Outfit ofGenome(const std::vector<int>& genes);
    // A worker's working clothes.
    static Outfit ofKind(Kind kind);
    // "genome", "baker", "farmer", "miller".
    static std::optional<Kind> parseKind(std::string_view name);
    static std::string_view kindName(Kind kind);

    // The same person starved into a zombie: grey-green skin, clothes faded and soiled.
    Outfit zombie() const;

    std::vector<platform::Color> palette() const { return {shirt, trousers, skin}; }
};

}  // namespace crowd
