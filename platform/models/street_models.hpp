#pragma once

#include "platform/core/color.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/model.hpp"

namespace platform {

// The things a town is seen to be made of, built in code: people, and the street furniture
// the scenery is put together from (blocks of flats with windows, trees, lamp posts, parked
// cars). Each stands on the ground at its origin, its front along +z. Both the game's city
// and the crowd's town viewer draw with them.
class StreetModels {
  public:
    static constexpr float WheelRadius = 0.38f;

    // The centre of one of a car's wheels, in the car's space.
    static Vector3 wheelCentre(bool left, bool front);

    // Beyond this many metres from the camera a person is drawn as a marker.
    static constexpr float PersonDetailDistance = 45.0f;

    // People, jointed as PersonBody says, their clothes in their material's paints (without
    // one, an orange shirt and jeans), each with its far-away marker.
    static Model person();
    static Model woman();
    static Model child();

    // Street furniture, added into a builder at a point on the ground.
    static void tree(MeshBuilder& into, const Vector3& at, float size);
    static void lampPost(MeshBuilder& into, const Vector3& at);
    static void parkedCar(MeshBuilder& into, const Vector3& at, float heading, const Color& paint);
    static void parkedCar(MeshBuilder& into, const Vector3& at, float heading,
                          MeshBuilder::Look paint);
    // A block of flats: width along x, depth along z, rows of windows on every side.
    static void building(MeshBuilder& into, const Vector3& at, float width, float depth,
                         float height, const Color& wall);

    // A car's body and glass, its length along z, turned and scaled about `at`.
    static void carBody(MeshBuilder& into, MeshBuilder::Look paint, const Vector3& at,
                        const Quaternion& turn, float scale);
    // A tyre and its rim about a wheel's centre, the axle along the car's x.
    static void wheel(MeshBuilder& into, const Vector3& centre, const Quaternion& turn,
                      float scale);
};

}  // namespace platform
