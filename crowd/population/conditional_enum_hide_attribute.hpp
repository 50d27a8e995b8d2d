#pragma once

#include <string>

namespace crowd {

// Display hint for a setting: shown only while another setting holds one of two values.
struct ConditionalEnumHideAttribute {
    std::string ConditionalSourceField = "type";
    int EnumValue1 = 0;
    int EnumValue2 = 0;
    bool HideInInspector = false;
    bool Inverse = false;

    ConditionalEnumHideAttribute(std::string sourceField, int value)
        : ConditionalEnumHideAttribute(std::move(sourceField), value, value) {}
    ConditionalEnumHideAttribute(std::string sourceField, int value1, int value2)
        : ConditionalSourceField(std::move(sourceField)), EnumValue1(value1), EnumValue2(value2) {}

    bool shows(int sourceValue) const {
        bool match = sourceValue == EnumValue1 || sourceValue == EnumValue2;
        return Inverse ? !match : match;
    }
};

}  // namespace crowd
