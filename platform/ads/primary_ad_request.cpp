/*
 * Flattens a request into one line of text.
 */
#include "platform/ads/primary_ad_request.hpp"

namespace platform::ads {

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    // The separator is added only once there is text before it: "a" and "b" give "a, b".
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

std::string PrimaryAdRequest::describe() const {
    std::string extrasText;
    for (const auto& [k, v] : extras) extrasText += (extrasText.empty() ? "" : ", ") + k + "=" + v;
    // Three states: no value gives "unset", which stays distinct from an explicit "false".
    std::string childText = !childDirected ? "unset" : *childDirected ? "true" : "false";
    return "test devices [" + joined(testDevices) + "], keywords [" + joined(keywords) +
           "], child-directed " + childText + ", extras {" + extrasText + "}";
}

}  // namespace platform::ads
