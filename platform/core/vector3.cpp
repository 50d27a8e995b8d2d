/*
 * Formats a vector with two decimals per component, as in (1.00, 2.50, -3.00).
 */
#include "platform/core/vector3.hpp"

#include <fmt/format.h>

namespace platform {

std::string Vector3::toString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z); }

}  // namespace platform
