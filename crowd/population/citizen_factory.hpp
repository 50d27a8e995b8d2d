#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace crowd {

class GajoCitizen;

// Creates the population and keeps its registries.
class CitizenFactory : public platform::Component {
public:
    // Every citizen created, in order of creation; a removed citizen's slot stays, empty.
    static inline std::vector<platform::Ref<GajoCitizen>> listaGajos;
    // Citizens appear around these; walkers take their goal points from them.
    static inline std::vector<platform::Ref<platform::GameObject>> anchors_Production;

    static void resetClassWide();
};

}  // namespace crowd
