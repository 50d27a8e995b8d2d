#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ads {

// What the primary network is asked for with each load: test devices, targeting keywords,
// child-directed treatment and extra key-value pairs.
struct PrimaryAdRequest {
    // The id that marks the network's device simulator as a test device.
    static constexpr std::string_view SimulatorDevice = "SIMULATOR";

    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    std::optional<bool> childDirected;
    std::map<std::string, std::string> extras;

    // For the network's log: "test devices [..], keywords [..], child-directed .., extras {..}".
    std::string describe() const;
};

}  // namespace platform::ads
