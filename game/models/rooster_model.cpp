/*
 * Builds the rooster and its accessories out of simple solids, with coordinates in one shared
 * rooster space. pivot() gives the turning point for a part name, and both the rooster's parts and
 * the accessories hand that name and point to their MeshBuilder, so a cap turns about the same
 * point as the head. The rooster is a model of seven parts, an accessory a model of one.
 */
#include "game/models/rooster_model.hpp"

#include <cmath>

#include "game/models/model_colours.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/render/mesh_builder.hpp"

namespace game {

using platform::Color;
using platform::MeshBuilder;
using platform::Model;
using platform::Paint;
using platform::Quaternion;
using platform::Vector3;

namespace {

const MeshBuilder::Look kBeak{{0.98f, 0.75f, 0.15f, 1}};
const MeshBuilder::Look kComb{{0.85f, 0.08f, 0.08f, 1}};
const MeshBuilder::Look kEye{{0.05f, 0.05f, 0.05f, 1}};
const MeshBuilder::Look kLeg{{0.95f, 0.68f, 0.2f, 1}};
const MeshBuilder::Look kSteel{{0.72f, 0.74f, 0.78f, 1}};
const MeshBuilder::Look kRed{{0.86f, 0.1f, 0.12f, 1}};
const MeshBuilder::Look kFirst{Color::white(), Paint::First};
const MeshBuilder::Look kSecond{Color::white(), Paint::Second};
const MeshBuilder::Look kThird{Color::white(), Paint::Third};
// Shares kFirst's paint slot but has 0.82 grey in place of white, which sets the breast off from
// the body.
const MeshBuilder::Look kBreast{{0.82f, 0.82f, 0.82f, 1}, Paint::First};

// pivot(), the legs, the shoes and the foot rings share this value, so a change moves them
// together.
constexpr float kSide = 0.085f;  // legs stand this far out from the middle

// The pieces overlap so that no gap shows: the shin runs from 0.02 to 0.28, up into the thigh,
// which starts at 0.21, and down into the toes, which end at 0.023.
void leg(MeshBuilder& b, float x) {
    b.sphere({x, 0.3f, 0.0f}, {0.07f, 0.09f, 0.08f}, kFirst, 8);
    b.cylinder({x, 0.15f, 0.0f}, 0.022f, 0.26f, kLeg, 6);
    for (float turn : {-30.0f, 0.0f, 30.0f})
        b.box({x, 0.012f, 0.0f}, {0.025f, 0.022f, 0.16f}, kLeg, 0.006f,
              Quaternion::euler(0.0f, turn, 0.0f) * Quaternion::identity());
    b.box({x, 0.012f, -0.05f}, {0.02f, 0.02f, 0.08f}, kLeg);
}

}  // namespace

// Body has no test of its own: it falls through to the last line, and so does an unknown name,
// which gets the body's point without an error.
Vector3 RoosterModel::pivot(std::string_view part) {
    if (part == Head) return {0.0f, 0.6f, 0.17f};
    if (part == Tail) return {0.0f, 0.5f, -0.2f};
    if (part == LeftWing) return {-0.17f, 0.53f, 0.06f};
    if (part == RightWing) return {0.17f, 0.53f, 0.06f};
    if (part == LeftLeg) return {-kSide, 0.32f, 0.0f};
    if (part == RightLeg) return {kSide, 0.32f, 0.0f};
    return {0.0f, 0.3f, 0.0f};
}

Model RoosterModel::rooster() {
    Model m;
    MeshBuilder body(std::string(Body), pivot(Body));
    body.sphere({0.0f, 0.44f, 0.0f}, {0.18f, 0.19f, 0.27f}, kFirst, 14);
    body.sphere({0.0f, 0.43f, 0.1f}, {0.15f, 0.16f, 0.16f}, kBreast, 12);
    // The neck belongs to the body, so it stays put when the head turns; its top at 0.71 reaches
    // into the head, whose underside is at 0.62.
    body.sphere({0.0f, 0.56f, 0.15f}, {0.09f, 0.15f, 0.09f}, kFirst, 10);
    m.parts.push_back(body.build());

    MeshBuilder head(std::string(Head), pivot(Head));
    head.sphere({0.0f, 0.71f, 0.21f}, {0.085f, 0.09f, 0.1f}, kFirst, 12);
    head.cone({0.0f, 0.7f, 0.29f}, 0.03f, 0.09f, kBeak, 8, Quaternion::euler(90.0f, 0.0f, 0.0f));
    // The lobes run from z 0.15 to 0.27 with the odd ones 0.012 higher; those reach 0.847, the
    // highest point of the rooster.
    for (int i = 0; i < 4; ++i)
        head.sphere({0.0f, 0.79f + 0.012f * static_cast<float>(i % 2), 0.15f + 0.04f * static_cast<float>(i)},
                    {0.02f, 0.045f, 0.03f}, kComb, 8);
    head.sphere({0.0f, 0.63f, 0.27f}, {0.022f, 0.045f, 0.025f}, kComb, 8);
    for (float x : {-0.07f, 0.07f}) head.sphere({x, 0.73f, 0.25f}, {0.017f, 0.017f, 0.017f}, kEye, 6);
    m.parts.push_back(head.build());

    MeshBuilder tail(std::string(Tail), pivot(Tail));
    // Sickle feathers sweeping up and back, a little apart side to side.
    for (int i = 0; i < 5; ++i) {
        // The side tilts are -12, -6, 0, 6 and 12 degrees and the leans -28, -37, -46, -28 and
        // -37, so neighbours differ in both angles.
        const float side = -12.0f + 6.0f * static_cast<float>(i);
        const float lean = -28.0f - 9.0f * static_cast<float>(i % 3);
        const Quaternion turn = Quaternion::euler(lean, 0.0f, side);
        // The offset is turned by the same rotation as the feather, which keeps its root at the
        // pivot: the centre sits 0.16 out and the half length is 0.19, so the root ends about 0.03
        // behind the pivot.
        tail.sphere(pivot(Tail) + turn * Vector3{0.0f, 0.16f, -0.02f}, {0.022f, 0.19f, 0.055f},
                    i % 2 ? kThird : kSecond, 8, turn);
    }
    m.parts.push_back(tail.build());

    for (bool right : {false, true}) {
        const float x = right ? 0.175f : -0.175f;
        MeshBuilder wing(std::string(right ? RightWing : LeftWing), pivot(right ? RightWing : LeftWing));
        // The roll changes sign with the side, so the two wings mirror each other.
        wing.sphere({x, 0.45f, -0.02f}, {0.035f, 0.12f, 0.2f}, kSecond, 10,
                    Quaternion::euler(-12.0f, 0.0f, right ? -8.0f : 8.0f));
        m.parts.push_back(wing.build());
    }
    for (bool right : {false, true}) {
        MeshBuilder b(std::string(right ? RightLeg : LeftLeg), pivot(right ? RightLeg : LeftLeg));
        leg(b, right ? kSide : -kSide);
        m.parts.push_back(b.build());
    }
    return m;
}

Model RoosterModel::cap() {
    MeshBuilder b(std::string(Head), pivot(Head));
    const MeshBuilder::Look blue{{0.12f, 0.3f, 0.8f, 1}};
    // The dome is 0.095 wide to each side against the head's 0.085 and tops out at 0.82 against
    // 0.80, so it encloses the crown.
    b.sphere({0.0f, 0.77f, 0.19f}, {0.095f, 0.05f, 0.1f}, blue, 12);
    b.box({0.0f, 0.765f, 0.29f}, {0.17f, 0.015f, 0.1f}, blue, 0.005f);
    return Model::of(b.build());
}

Model RoosterModel::helmet() {
    MeshBuilder b(std::string(Head), pivot(Head));
    b.sphere({0.0f, 0.74f, 0.2f}, {0.105f, 0.085f, 0.115f}, kSteel, 12);
    b.box({0.0f, 0.7f, 0.2f}, {0.22f, 0.03f, 0.24f}, kSteel, 0.01f);
    return Model::of(b.build());
}

Model RoosterModel::helmetWithHairs() {
    MeshBuilder b(std::string(Head), pivot(Head));
    b.sphere({0.0f, 0.74f, 0.2f}, {0.105f, 0.085f, 0.115f}, kGold, 12);
    // The tufts fan from -20 to 20 degrees front to back; the middle one starts at 0.81, inside
    // the dome that ends at 0.825, so it looks rooted.
    for (int i = 0; i < 5; ++i)
        b.box({0.0f, 0.86f, 0.12f + 0.035f * static_cast<float>(i)}, {0.03f, 0.1f, 0.03f}, kRed, 0.008f,
              Quaternion::euler(-20.0f + 10.0f * static_cast<float>(i), 0.0f, 0.0f));
    return Model::of(b.build());
}

Model RoosterModel::shirt() {
    MeshBuilder b(std::string(Body), pivot(Body));
    const MeshBuilder::Look white{{0.96f, 0.96f, 0.96f, 1}};
    // This is 0.01 wider than the body on each side but shorter along z, so the tail end stays
    // bare.
    b.sphere({0.0f, 0.45f, 0.04f}, {0.19f, 0.18f, 0.2f}, white, 14);
    for (float y : {0.4f, 0.48f}) b.box({0.0f, y, 0.2f}, {0.2f, 0.025f, 0.06f}, kRed, 0.008f);
    return Model::of(b.build());
}

Model RoosterModel::mughalShoe(bool right) {
    const float x = right ? kSide : -kSide;
    MeshBuilder b(std::string(right ? RightLeg : LeftLeg), pivot(right ? RightLeg : LeftLeg));
    b.box({x, 0.03f, 0.01f}, {0.08f, 0.06f, 0.17f}, kGold, 0.02f);
    // Tipping the cone 50 degrees leaves it between upright and level, which gives the shoe its
    // raised toe.
    b.cone({x, 0.04f, 0.09f}, 0.03f, 0.09f, kRed, 8, Quaternion::euler(50.0f, 0.0f, 0.0f));
    return Model::of(b.build());
}

Model RoosterModel::casualShoe(bool right) {
    const float x = right ? kSide : -kSide;
    MeshBuilder b(std::string(right ? RightLeg : LeftLeg), pivot(right ? RightLeg : LeftLeg));
    b.box({x, 0.035f, 0.015f}, {0.09f, 0.07f, 0.18f}, {{0.15f, 0.35f, 0.85f, 1}}, 0.025f);
    // The sole is 0.005 wider and 0.01 longer than the upper, so it shows as a thin rim.
    b.box({x, 0.008f, 0.015f}, {0.095f, 0.016f, 0.19f}, {{0.97f, 0.97f, 0.97f, 1}}, 0.005f);
    return Model::of(b.build());
}

Model RoosterModel::footRing(bool right) {
    const float x = right ? kSide : -kSide;
    MeshBuilder b(std::string(right ? RightLeg : LeftLeg), pivot(right ? RightLeg : LeftLeg));
    // The rings sit above both kinds of shoe, whose boxes end at 0.07 or lower, and their 0.035
    // radius clears the 0.022 shin.
    for (float y : {0.1f, 0.14f}) b.cylinder({x, y, 0.0f}, 0.035f, 0.018f, kGold, 10);
    return Model::of(b.build());
}

namespace {

// Beads round the neck, lower at the front.
MeshBuilder necklace(int beads, float radius, float height, float dip, float bead,
                     MeshBuilder::Look look) {
    MeshBuilder b(std::string(RoosterModel::Body), RoosterModel::pivot(RoosterModel::Body));
    for (int i = 0; i < beads; ++i) {
        // Angle 0 is the front, where the bead hangs lowest. With redHaar's numbers bead 0 is at y
        // 0.53, z 0.25 and bead 6, at the back, at y 0.59, z 0.05; z 0.15 is the middle of the
        // neck.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(beads);
        b.sphere({std::sin(a) * radius, height - dip * std::cos(a), 0.15f + std::cos(a) * radius},
                 {bead, bead, bead}, look, 6);
    }
    // The builder is returned unbuilt so that jewellery() can still add its pendant.
    return b;
}

}  // namespace

Model RoosterModel::redHaar() { return Model::of(necklace(12, 0.1f, 0.56f, 0.03f, 0.022f, kRed).build()); }

Model RoosterModel::jewellery() {
    MeshBuilder b = necklace(16, 0.105f, 0.52f, 0.04f, 0.014f, kGold);
    // The pendant's top at 0.495 overlaps the front bead, centred at 0.48, so it hangs from the
    // chain.
    b.sphere({0.0f, 0.45f, 0.27f}, {0.035f, 0.045f, 0.02f}, kGold, 8);
    return Model::of(b.build());
}

}  // namespace game
