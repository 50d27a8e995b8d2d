/*
 * Builds the town's people and scenery out of boxes, cylinders, spheres, cones and quads. A person
 * is made in steps: personParts shapes the jointed parts, scaledModel sizes them, and
 * dressedPerson adds the default paints and the far-away marker. Scenery functions add their
 * shapes to a builder the caller owns, so several objects can share one mesh. A parked car is put
 * together from carBody and four calls of wheel, placed by wheelCentre. Sizes are in metres, with
 * the ground at y 0.
 */
#include "platform/models/street_models.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/models/person_body.hpp"

namespace platform {

namespace {

const MeshBuilder::Look kSkin{{0.93f, 0.74f, 0.6f, 1}};
const MeshBuilder::Look kHair{{0.2f, 0.13f, 0.08f, 1}};
const MeshBuilder::Look kJeans{{0.15f, 0.22f, 0.45f, 1}};
const MeshBuilder::Look kSkirt{{0.55f, 0.16f, 0.3f, 1}};
const MeshBuilder::Look kShirt{{0.9f, 0.45f, 0.12f, 1}};
const MeshBuilder::Look kShoe{{0.12f, 0.1f, 0.1f, 1}};
const MeshBuilder::Look kGlass{{0.35f, 0.5f, 0.62f, 1}};
const MeshBuilder::Look kTyre{{0.08f, 0.08f, 0.09f, 1}};
const MeshBuilder::Look kRim{{0.78f, 0.78f, 0.8f, 1}};
const MeshBuilder::Look kLampLight{{1.0f, 0.95f, 0.7f, 1}};
const MeshBuilder::Look kTrunk{{0.42f, 0.28f, 0.16f, 1}};
const MeshBuilder::Look kLeaves{{0.2f, 0.5f, 0.2f, 1}};
const MeshBuilder::Look kLeavesDark{{0.14f, 0.4f, 0.17f, 1}};
const MeshBuilder::Look kPole{{0.25f, 0.27f, 0.3f, 1}};
const MeshBuilder::Look kWindow{{0.2f, 0.3f, 0.42f, 1}};
const MeshBuilder::Look kWindowLit{{0.95f, 0.85f, 0.55f, 1}};

// Multiplies the colour and keeps the alpha. A factor below 1 darkens; nothing is clamped, so a
// factor above 1 can push a channel past 1.
Color shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

// The centre is one wheel radius above the ground, so the tyre just touches y 0. Left is -x and
// front is +z.
Vector3 StreetModels::wheelCentre(bool left, bool front) {
    return {left ? -0.92f : 0.92f, WheelRadius, front ? 1.3f : -1.3f};
}

namespace {

// These three looks name paint slots instead of fixed colours. Their order must match the list
// dressedPerson puts in paints: shirt, then trousers or skirt, then skin.
const MeshBuilder::Look kShirtPaint{Color::white(), Paint::First};
const MeshBuilder::Look kTrousersPaint{Color::white(), Paint::Second};
const MeshBuilder::Look kSkinPaint{Color::white(), Paint::Third};

// A person's parts, each about its joint (PersonBody). Boxes without bevels and coarse
// spheres: a town shows hundreds of them near the camera.
Model personParts(bool skirt, bool longHair) {
    using B = PersonBody;
    Model m;
    // Starts a part that turns about the given joint. The shapes added below are placed by their
    // height above the ground, not by their distance from the joint.
    auto part = [&](std::string_view name, const Vector3& pivot) -> MeshBuilder {
        return MeshBuilder(std::string(name), pivot);
    };
    MeshBuilder hips = part(B::Hips, B::Pelvis);
    hips.box({0, 0.96f, 0}, {0.34f, 0.16f, 0.2f}, kTrousersPaint);
    if (skirt) hips.cone({0, 0.62f, 0}, 0.3f, 0.5f, kTrousersPaint, 8);
    MeshBuilder torso = part(B::Torso, B::Waist);
    torso.box({0, 1.22f, 0}, {0.42f, 0.46f, 0.24f}, kShirtPaint, 0.05f);
    torso.box({0, 1.03f, 0}, {0.36f, 0.1f, 0.21f}, kShirtPaint);
    torso.cylinder({0, 1.5f, 0}, 0.06f, 0.12f, kSkinPaint, 6);
    MeshBuilder head = part(B::Head, B::Neck);
    head.sphere({0, 1.64f, 0.01f}, {0.11f, 0.13f, 0.12f}, kSkinPaint, 8);
    // The hair is a slightly larger ball set higher and further back than the head. It reaches z
    // 0.113 where the skin reaches 0.13, so the face stays clear.
    head.sphere({0, 1.69f, -0.015f}, {0.118f, 0.095f, 0.128f}, kHair, 8);
    if (longHair) head.box({0, 1.56f, -0.08f}, {0.22f, 0.24f, 0.08f}, kHair);
    head.box({0, 1.63f, 0.125f}, {0.03f, 0.04f, 0.03f}, kSkinPaint);  // the nose shows the face
    m.parts.push_back(hips.build());
    m.parts.push_back(torso.build());
    m.parts.push_back(head.build());
    for (bool left : {true, false}) {
        const float x = B::shoulder(left).x;
        MeshBuilder arm = part(left ? B::ArmLeft : B::ArmRight, B::shoulder(left));
        arm.box({x, 1.3f, 0}, {0.11f, 0.26f, 0.12f}, kShirtPaint);
        arm.box({x, 1.03f, 0}, {0.085f, 0.3f, 0.095f}, kSkinPaint);
        arm.box({x, 0.84f, 0.01f}, {0.08f, 0.1f, 0.06f}, kSkinPaint);
        m.parts.push_back(arm.build());
    }
    for (bool left : {true, false}) {
        const float x = B::hip(left).x;
        MeshBuilder thigh = part(left ? B::ThighLeft : B::ThighRight, B::hip(left));
        // The thigh spans y 0.48 to 0.94 and the shin 0.07 to 0.51. The 0.03 they share at the
        // knee helps keep the leg closed when it bends.
        thigh.box({x, 0.71f, 0}, {0.15f, 0.46f, 0.17f}, skirt ? kSkinPaint : kTrousersPaint);
        m.parts.push_back(thigh.build());
    }
    for (bool left : {true, false}) {
        const float x = B::knee(left).x;
        MeshBuilder shin = part(left ? B::ShinLeft : B::ShinRight, B::knee(left));
        shin.box({x, 0.29f, 0}, {0.125f, 0.44f, 0.14f}, skirt ? kSkinPaint : kTrousersPaint);
        // The shoe's underside is at y 0, and it runs from z -0.09 to 0.18, so the toes point
        // forward.
        shin.box({x, 0.045f, 0.045f}, {0.13f, 0.09f, 0.27f}, kShoe);
        m.parts.push_back(shin.build());
    }
    return m;
}

// Far away a person is a post in its shirt's colour, its top in its skin's: a four-sided
// prism under a pointed top, the fewest corners that still show a lit side and a dark one.
Model personMarker() {
    MeshBuilder b("body");
    const float w = 0.24f;
    const Vector3 corners[4] = {{-w, 0, 0}, {0, 0, w}, {w, 0, 0}, {0, 0, -w}};
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = corners[i];
        // The modulo joins the last corner to the first. The corners run so that each side's edges
        // turn counter-clockwise seen from outside; reversing them would turn the faces inward.
        const Vector3& c = corners[(i + 1) % 4];
        b.quad(a, c, c + Vector3{0, 1.45f, 0}, a + Vector3{0, 1.45f, 0}, kShirtPaint);
        // The corners have y 0, so multiplying by 0.15 narrows the top from 0.24 to 0.036 without
        // changing its height.
        b.quad(a + Vector3{0, 1.45f, 0}, c + Vector3{0, 1.45f, 0}, c * 0.15f + Vector3{0, 1.75f, 0},
               a * 0.15f + Vector3{0, 1.75f, 0}, kSkinPaint);
    }
    return Model::of(b.build());
}

// Works on its own copy of the model. Joints are scaled together with the corners, or limbs would
// turn about points outside the body. A distant model is not scaled here, so dressedPerson scales
// the marker itself.
Model scaledModel(Model m, float factor) {
    for (ModelPart& p : m.parts) {
        p.pivot = p.pivot * factor;
        for (Vector3& v : p.positions) v = v * factor;
    }
    return m;
}

Model dressedPerson(bool skirt, bool longHair, float scale) {
    Model m = scaledModel(personParts(skirt, longHair), scale);
    // These are the default colours for slots one to three. The skirt's colour takes the trousers'
    // slot, because the hips use that slot in both cases.
    m.paints = {kShirt.color, skirt ? kSkirt.color : kJeans.color, kSkin.color};
    m.distant = std::make_shared<const Model>(scaledModel(personMarker(), scale));
    m.distantFrom = StreetModels::PersonDetailDistance;
    return m;
}

}  // namespace

Model StreetModels::person() { return dressedPerson(false, false, 1.0f); }

Model StreetModels::woman() { return dressedPerson(true, true, PersonBody::WomanScale); }

Model StreetModels::child() { return dressedPerson(false, false, PersonBody::ChildScale); }

void StreetModels::carBody(MeshBuilder& b, MeshBuilder::Look paint, const Vector3& at,
                           const Quaternion& turn, float scale) {
    // Takes a point in the car's own space to its final place: scale first, then turn, then move.
    // Box sizes below are scaled but not turned, since the turn is passed to the builder
    // separately.
    auto p = [&](const Vector3& v) { return at + turn * (v * scale); };
    b.box(p({0, 0.55f, 0}), Vector3{1.9f, 0.55f, 4.0f} * scale, paint, 0.12f * scale, turn);
    b.box(p({0, 1.05f, -0.2f}), Vector3{1.7f, 0.5f, 2.1f} * scale, paint, 0.1f * scale, turn);
    // The side windows. The glass is 1.72 wide against the cabin's 1.7, so it shows 0.01 on each
    // side.
    b.box(p({0, 1.05f, 0.0f}), Vector3{1.72f, 0.38f, 1.6f} * scale, kGlass, 0.05f * scale, turn);
    // The rear window. It reaches z -1.4, past the cabin's back at -1.25, while its 1.62 width
    // stays inside the cabin's sides.
    b.box(p({0, 1.05f, -0.4f}), Vector3{1.62f, 0.4f, 2.0f} * scale, kGlass, 0.05f * scale, turn);
    for (float x : {-0.65f, 0.65f}) {
        // The body ends at z 2.0 and the lamp is centred there, so half of its 0.04 thickness
        // stands out.
        b.box(p({x, 0.62f, 2.0f}), Vector3{0.35f, 0.14f, 0.04f} * scale, kLampLight, 0.0f, turn);
        b.box(p({x, 0.62f, -2.0f}), Vector3{0.35f, 0.14f, 0.04f} * scale, {{0.8f, 0.05f, 0.05f, 1}},
              0.0f, turn);
    }
}

void StreetModels::wheel(MeshBuilder& b, const Vector3& centre, const Quaternion& turn,
                         float scale) {
    // A cylinder stands along y; the quarter turn about z lays it along the car's x before the
    // car's own turn is applied.
    const Quaternion side = turn * Quaternion::euler(0, 0, 90);
    b.cylinder(centre, WheelRadius * scale, 0.3f * scale, kTyre, 12, side);
    // The rim is 0.02 longer than the tyre, so it shows on both faces instead of lying in the same
    // plane.
    b.cylinder(centre, 0.22f * scale, 0.32f * scale, kRim, 8, side);
}

void StreetModels::tree(MeshBuilder& into, const Vector3& at, float size) {
    // The trunk is centred at half its length, so it starts at the ground for any size.
    into.cylinder(at + Vector3{0, 1.2f * size, 0}, 0.18f * size, 2.4f * size, kTrunk, 6);
    into.cone(at + Vector3{0, 1.6f * size, 0}, 1.5f * size, 2.6f * size, kLeavesDark, 8);
    into.cone(at + Vector3{0, 2.8f * size, 0}, 1.1f * size, 2.2f * size, kLeaves, 8);
}

void StreetModels::lampPost(MeshBuilder& into, const Vector3& at) {
    into.cylinder(at + Vector3{0, 2.2f, 0}, 0.08f, 4.4f, kPole, 6);
    into.box(at + Vector3{0, 4.45f, 0.35f}, {0.12f, 0.1f, 0.8f}, kPole);
    // The lamp hangs under the far end of the arm, towards +z, so the post's front is the side it
    // lights.
    into.box(at + Vector3{0, 4.35f, 0.7f}, {0.3f, 0.12f, 0.4f}, kLampLight);
}

void StreetModels::parkedCar(MeshBuilder& into, const Vector3& at, float heading,
                             const Color& paint) {
    parkedCar(into, at, heading, MeshBuilder::Look{paint});
}

void StreetModels::parkedCar(MeshBuilder& into, const Vector3& at, float heading,
                             MeshBuilder::Look paint) {
    const Quaternion turn = Quaternion::euler(0, heading, 0);
    carBody(into, paint, at, turn, 1.0f);
    for (bool left : {true, false})
        for (bool front : {true, false})
            wheel(into, at + turn * wheelCentre(left, front), turn, 1.0f);
}

void StreetModels::building(MeshBuilder& into, const Vector3& at, float width, float depth,
                            float height, const Color& wall) {
    // Plain boxes: a bevel this small is not seen from the street, and a city has many.
    into.box(at + Vector3{0, height * 0.5f, 0}, {width, height, depth}, {wall});
    // The roof slab lies on top of the walls and overhangs them by 0.15 on each side, so the whole
    // block is 0.5 higher than height.
    into.box(at + Vector3{0, height + 0.25f, 0}, {width + 0.3f, 0.5f, depth + 0.3f},
             {shade(wall, 0.7f)});
    into.box(at + Vector3{0, 0.6f, 0}, {width + 0.1f, 1.2f, depth + 0.1f}, {shade(wall, 0.55f)});
    // Rows of windows on all four sides, a little out from the wall.
    const float floorHeight = 3.0f;
    // A height of 12 gives (12 - 2) / 3 = 3.33, so three rows. A low block still gets one row.
    const int floors = std::max(1, static_cast<int>((height - 2.0f) / floorHeight));
    const float gap = 0.02f;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float span = alongX ? width : depth;
        // The small gap keeps the windows out of the wall's plane, where the two surfaces would
        // flicker.
        const float out = (alongX ? depth : width) * 0.5f + gap;
        const float sign = side % 2 ? -1.0f : 1.0f;
        // A side 10 wide gets four columns with a step of 2.5, centred at -3.75, -1.25, 1.25 and
        // 3.75. A side under 2.5 wide still gets one.
        const int columns = std::max(1, static_cast<int>(span / 2.5f));
        const float step = span / static_cast<float>(columns);
        for (int f = 0; f < floors; ++f)
            for (int c = 0; c < columns; ++c) {
                const float u = -span * 0.5f + step * (static_cast<float>(c) + 0.5f);
                const float y0 = 2.0f + floorHeight * static_cast<float>(f);
                const float y1 = y0 + 1.5f;
                // Half a window's width: at most 0.6, and less in narrow columns so that
                // neighbouring windows stay apart.
                const float half = std::min(0.6f, step * 0.3f);
                // Some windows are lit, in a fixed pattern.
                const bool lit = ((f * 7 + c * 3 + side) % 5) == 0;
                const MeshBuilder::Look look = lit ? kWindowLit : kWindow;
                auto corner = [&](float along, float y) {
                    return alongX ? at + Vector3{along, y, sign * out}
                                  : at + Vector3{sign * out, y, along};
                };
                // The two ends swap from one side of the block to the next, so the corner order
                // makes every window face outward.
                const float a = u - half * sign * (alongX ? 1.0f : -1.0f);
                const float b = u + half * sign * (alongX ? 1.0f : -1.0f);
                into.quad(corner(a, y0), corner(b, y0), corner(b, y1), corner(a, y1), look);
            }
    }
}

}  // namespace platform
