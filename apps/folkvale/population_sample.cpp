/*
 * Finds a label by linear search; one that matches nothing gives the end position, 15.
 */
#include "apps/folkvale/population_sample.hpp"

#include <algorithm>

namespace folkvale {

std::size_t actionLabelIndex(std::string_view label) {
    return static_cast<std::size_t>(std::find(kActionLabels.begin(), kActionLabels.end(), label) -
                                    kActionLabels.begin());
}

}  // namespace folkvale
