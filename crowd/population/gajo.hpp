#pragma once

#include "platform/core/component.hpp"

namespace crowd {

// Base of every simulated person (citizens, workers, merchants, followers).
class Gajo : public platform::Component {
public:
    Gajo() = default;
};

}  // namespace crowd
