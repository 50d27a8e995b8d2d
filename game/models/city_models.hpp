#pragma once

#include <string_view>

#include "platform/core/color.hpp"
#include "platform/core/vector3.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/model.hpp"

namespace game {

// The city's things, made in code: people, the car with its four wheels as parts, the money
// box, dollars, coins, and the street furniture the scenery is built from. Each stands on
// the ground at its origin, its front along +z. Painted corners take the material's colour.
class CityModels {
  public:
    static constexpr std::string_view FrontLeftWheel = "wheelFL";
    static constexpr std::string_view FrontRightWheel = "wheelFR";
    static constexpr std::string_view RearLeftWheel = "wheelRL";
    static constexpr std::string_view RearRightWheel = "wheelRR";
    static constexpr float WheelRadius = 0.38f;

    // The centre of a wheel part of the car.
    static platform::Vector3 wheelCentre(std::string_view wheel);

    static platform::Model person();
    static platform::Model car();
    static platform::Model moneyBox();
    static platform::Model dollar();
    static platform::Model coin();

    // Street furniture, added into a builder at a point on the ground.
    static void tree(platform::MeshBuilder& into, const platform::Vector3& at, float size);
    static void lampPost(platform::MeshBuilder& into, const platform::Vector3& at);
    static void parkedCar(platform::MeshBuilder& into, const platform::Vector3& at, float heading,
                          const platform::Color& paint);
    // A block of flats: width along x, depth along z, rows of windows on every side.
    static void building(platform::MeshBuilder& into, const platform::Vector3& at, float width,
                         float depth, float height, const platform::Color& wall);
};

}  // namespace game
