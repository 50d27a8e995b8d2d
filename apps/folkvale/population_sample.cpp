/*
 * Looks an action label up by linear search and uses its position to pick the report name from the
 * parallel array; unknown labels pass through.
 */
#include "apps/folkvale/population_sample.hpp"

#include <algorithm>

namespace folkvale {

std::size_t actionLabelIndex(std::string_view label) {
    return static_cast<std::size_t>(std::find(kActionLabels.begin(), kActionLabels.end(), label) -
                                    kActionLabels.begin());
}

std::string_view actionName(std::string_view label) {
    const std::size_t i = actionLabelIndex(label);
    return i < kActionNames.size() ? kActionNames[i] : label;
}

}  // namespace folkvale
