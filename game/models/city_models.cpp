/*
 * Builds the player's car and the things to collect from simple shapes. The car is a model of five
 * parts, the body and four named wheels, while the others are a single "body" part. wheelCentre
 * links wheel names to places and is used both for building and by callers.
 */
#include "game/models/city_models.hpp"

#include "game/models/model_colours.hpp"
#include "platform/core/quaternion.hpp"

namespace game {

using platform::MeshBuilder;
using platform::Model;
using platform::Paint;
using platform::Quaternion;
using platform::StreetModels;
using platform::Vector3;

namespace {

// Only this look is marked as paint; those below keep their own colours.
const MeshBuilder::Look kPaint{platform::Color::white(), Paint::First};
const MeshBuilder::Look kTyre{{0.08f, 0.08f, 0.09f, 1}};
const MeshBuilder::Look kWood{{0.5f, 0.3f, 0.14f, 1}};
const MeshBuilder::Look kNote{{0.35f, 0.68f, 0.32f, 1}};
const MeshBuilder::Look kBand{{0.93f, 0.93f, 0.86f, 1}};

}  // namespace

// Turns the name into two flags, left and front. A name that matches none of the four counts as
// the rear right wheel.
Vector3 CityModels::wheelCentre(std::string_view w) {
    return StreetModels::wheelCentre(w == FrontLeftWheel || w == RearLeftWheel,
                                     w == FrontLeftWheel || w == FrontRightWheel);
}

Model CityModels::car() {
    Model m;
    MeshBuilder body("body");
    StreetModels::carBody(body, kPaint, Vector3::zero(), Quaternion::identity(), 1.0f);
    m.parts.push_back(body.build());
    // Each wheel is a part of its own under its name, so it can move apart from the body. The
    // builder and the geometry must be given the same centre.
    for (std::string_view w : {FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel}) {
        MeshBuilder b(std::string(w), wheelCentre(w));
        StreetModels::wheel(b, wheelCentre(w), Quaternion::identity(), 1.0f);
        // A spoke shows the wheel turning.
        b.box(wheelCentre(w) + Vector3{w == FrontLeftWheel || w == RearLeftWheel ? -0.17f : 0.17f, 0, 0},
              {0.02f, 0.4f, 0.08f}, kTyre);
        m.parts.push_back(b.build());
    }
    return m;
}

Model CityModels::moneyBox() {
    MeshBuilder b("body");
    // The box's object sits at its middle, 0.75 above the ground.
    b.box({0, -0.2f, 0}, {1.5f, 1.0f, 1.1f}, kWood, 0.06f);
    // The lid is slightly larger than the box and overlaps it by 0.03, so no gap shows. Its top,
    // at 0.57, is where the three coins rest.
    b.box({0, 0.42f, 0}, {1.52f, 0.3f, 1.12f}, {{0.58f, 0.36f, 0.17f, 1}}, 0.1f);
    // The bands are deeper than the lid, 1.16 against 1.12, so they stand out from it.
    for (float x : {-0.55f, 0.55f}) b.box({x, -0.05f, 0}, {0.12f, 1.3f, 1.16f}, kGold, 0.02f);
    b.box({0, 0.2f, 0.57f}, {0.22f, 0.26f, 0.06f}, kGold, 0.02f);
    for (int i = 0; i < 3; ++i)
        b.cylinder({-0.3f + 0.3f * static_cast<float>(i), 0.6f, 0}, 0.16f, 0.06f, kGold, 10);
    return Model::of(b.build());
}

Model CityModels::dollar() {
    MeshBuilder b("body");
    // Four notes 0.05 thick lie 0.06 apart, each turned 8 degrees further, from 0 to 24, for a
    // loose stack.
    for (int i = 0; i < 4; ++i)
        b.box({0, -0.12f + 0.06f * static_cast<float>(i), 0}, {0.62f, 0.05f, 0.3f}, kNote, 0.0f,
              Quaternion::euler(0, 8.0f * static_cast<float>(i), 0));
    b.box({0, 0.09f, 0}, {0.1f, 0.06f, 0.33f}, kBand);
    return Model::of(b.build());
}

Model CityModels::coin() {
    MeshBuilder b("body");
    // Turned a quarter so that the coin stands upright with its flat faces along z, at 0.04 either
    // side. The strips are centred at 0.045, half sunk, and so show on both faces.
    b.cylinder({0, 0, 0}, 0.4f, 0.08f, kGold, 20, Quaternion::euler(90, 0, 0));
    b.box({0, 0, 0.045f}, {0.08f, 0.42f, 0.02f}, {{0.85f, 0.62f, 0.1f, 1}});
    b.box({0, 0, -0.045f}, {0.08f, 0.42f, 0.02f}, {{0.85f, 0.62f, 0.1f, 1}});
    return Model::of(b.build());
}

}  // namespace game
