#pragma once

#include <string>

namespace crowd {

// Display hint for a setting: shown depending on another (boolean) setting. Only a
// settings editor reads it.
struct ConditionalHideAttribute {
    std::string ConditionalSourceField;
    bool HideInInspector = false;

    explicit ConditionalHideAttribute(std::string sourceField, bool hideInInspector = false)
        : ConditionalSourceField(std::move(sourceField)), HideInInspector(hideInInspector) {}
};

}  // namespace crowd
