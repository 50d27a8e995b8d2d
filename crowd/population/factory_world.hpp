#pragma once

#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

namespace crowd {

// Starts the crowd of a scene: the class-wide switches when created; on the first frame the
// citizen factory, the population file and the factory's begin.
class FactoryWorld : public platform::Component {
public:
    void awake() override;
    void start() override;

private:
    platform::Routine startUp();
};

}  // namespace crowd
