#pragma once

#include <string_view>

#include "platform/core/vector3.hpp"
#include "platform/models/street_models.hpp"
#include "platform/render/model.hpp"

namespace game {

// The game's own things in the city, made in code: the player's car with its four wheels as
// parts, the money box, dollars and coins. People and the street furniture are the town's
// (platform::StreetModels). Each stands on the ground at its origin, its front along +z.
// Painted corners take the material's colour.
class CityModels {
  public:
    static constexpr std::string_view FrontLeftWheel = "wheelFL";
    static constexpr std::string_view FrontRightWheel = "wheelFR";
    static constexpr std::string_view RearLeftWheel = "wheelRL";
    static constexpr std::string_view RearRightWheel = "wheelRR";
    static constexpr float WheelRadius = platform::StreetModels::WheelRadius;

    // The centre of a wheel part of the car.
    static platform::Vector3 wheelCentre(std::string_view wheel);

    static platform::Model car();
    static platform::Model moneyBox();
    static platform::Model dollar();
    static platform::Model coin();
};

}  // namespace game
