#pragma once

#include "platform/core/component.hpp"

namespace crowd {

// A marker component of the population scene; it has no behaviour of its own.
class MonitorFPS : public platform::Component {};

}  // namespace crowd
