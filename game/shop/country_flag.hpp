#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/shape.hpp"

namespace game {

struct Country;

// A country's flag drawn in code into the Shape of its own object, so each country button
// shows its flag.
class CountryFlag : public platform::Component {
  public:
    std::string country;  // the country's selection button, e.g. "Indian"

    // The flag in the unit square: stripes, bands, crosses, discs and stars.
    static std::vector<platform::Shape::Polygon> flag(const Country& country);

    void start() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;
};

}  // namespace game
