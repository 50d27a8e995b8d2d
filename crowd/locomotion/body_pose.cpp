/*
 * Turns what a body did since the last frame into a walk and a gesture, and hands the result to
 * the object's ModelPose. start() finds the other components and registers this object as the
 * pose's writer. lateUpdate() then dresses the body when that is due, lets follow() bring posture_
 * up to date and marks the pose stale; writePose() works out the parts from posture_ when called
 * back. Speeds and distances are held in an adult's measure, and scale_ brings the joints back to
 * the body's own size.
 */
#include "crowd/locomotion/body_pose.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>
#include <utility>

#include "crowd/population/dna.hpp"
#include "crowd/population/gajo_citizen.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_hash.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/models/person_body.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/model_pose.hpp"
#include "platform/render/renderer.hpp"

namespace crowd {

using Gesture = BodyPosture::Gesture;
using platform::Vector3;

namespace {

// Slower than this a body stands; a turn faster than this (degrees a second) is stepped.
constexpr float kStandingSpeed = 0.05f;
constexpr float kSteppedTurn = 30.0f;
// Moves longer than this in one frame are a body put somewhere, not a walk.
constexpr float kLongestStep = 2.0f;

// Degrees about the y axis: 0 along +z, 90 along +x.
float yawOf(const Vector3& forward) {
    return std::atan2(forward.x, forward.z) * platform::Mathf::Rad2Deg;
}

// The states of the people's and the workers' controllers that show as gestures.
const std::array<std::pair<int, Gesture>, 26>& gestureStates() {
    static const std::array<std::pair<int, Gesture>, 26> states = [] {
        using platform::animatorHash;
        const std::pair<const char*, Gesture> names[] = {
            {"Interact", Gesture::Talk},
            {"Rest", Gesture::Talk},
            {"MeetKnown", Gesture::Wave},
            {"MeetStranger", Gesture::Handshake},
            {"AttemptMate", Gesture::Embrace},
            {"MateInitiativeWin", Gesture::Cheer},
            {"MateNoInitiativeWin", Gesture::Embrace},
            {"MateInitiativeLose", Gesture::Slump},
            {"MateNoInitiativeLose", Gesture::Slump},
            {"Attack", Gesture::Punch},
            {"AttackProducer", Gesture::Punch},
            {"PreyKnown", Gesture::Punch},
            {"PreyStranger", Gesture::Punch},
            {"AttackInitiativeWin", Gesture::Cheer},
            {"AttackNoInitiativeWin", Gesture::Punch},
            {"AttackInitiativeLose", Gesture::Recoil},
            {"AttackNoInitiativeLose", Gesture::Recoil},
            {"Transaction", Gesture::Hand},
            {"1", Gesture::Work},
            {"2", Gesture::Work},
            {"3", Gesture::Work},
            {"4", Gesture::Work},
            {"5", Gesture::Work},
            {"6", Gesture::Work},
            {"7", Gesture::Work},
            {"8", Gesture::Work},
        };
        std::array<std::pair<int, Gesture>, 26> out{};
        // The bound is the array's 26, not the length of the list above, so both must change
        // together.
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = {animatorHash(names[i].first), names[i].second};
        return out;
    }();
    return states;
}

}  // namespace

Gesture BodyPose::gestureOf(const platform::AnimatorStateInfo& state) {
    for (const auto& [hash, gesture] : gestureStates())
        if (hash == state.nameHash) return gesture;
    return Gesture::None;
}

void BodyPose::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    std::string name(Outfit::kindName(outfitKind_));
    if (!reader.read(settings, "outfit", name)) return;
    if (auto kind = Outfit::parseKind(name))
        outfitKind_ = *kind;
    else
        reader.error("outfit", "names no known outfit: \"" + name + "\" (genome, baker, farmer, miller)");
}

void BodyPose::setOutfitKind(Outfit::Kind kind) {
    outfitKind_ = kind;
    // Makes the next lateUpdate() call dress() again with the new kind.
    dressed_ = false;
}

BodyPose::~BodyPose() {
    // Keeps the pose from calling writePose() on an object that is gone; the ModelPose itself may
    // have gone first, hence the test.
    if (pose_) pose_->setWriter(nullptr);
}

void BodyPose::onDestroy() {
    if (pose_) pose_->setWriter(nullptr);
}

void BodyPose::start() {
    pose_ = getComponent<platform::ModelPose>();
    if (!pose_) pose_ = &addComponent<platform::ModelPose>();
    pose_->setWriter(this);
    animator_ = getComponent<platform::Animator>();
    renderer_ = getComponent<platform::Renderer>();
    citizen_ = getComponent<GajoCitizen>();
    // The height of the model's hips against an adult's gives the size: hips half as high give
    // 0.5. Without a mesh filter, a known model or a hips part it stays 1.
    if (const auto* filter = getComponent<platform::MeshFilter>())
        if (auto model = platform::ModelLibrary::find(filter->mesh().name))
            if (const platform::ModelPart* hips = model->part(platform::PersonBody::Hips))
                scale_ = hips->pivot.y / platform::PersonBody::Pelvis.y;
    // Without this the first follow() would take the whole way from the fields' initial values as
    // a move.
    lastPosition_ = transform().position();
    lastYaw_ = yawOf(transform().forward());
}

void BodyPose::lateUpdate() {
    if (!pose_) return;
    if (!animator_) animator_ = getComponent<platform::Animator>();
    const bool zombie = citizen_ && citizen_->iEstado == GajoCitizen::GajoState::ZOMBIE;
    if (!dressed_ || zombie != zombie_) {
        // Set first, because dress() reads it; becoming a zombie and ceasing to be one both dress
        // the body anew.
        zombie_ = zombie;
        dress();
    }
    follow(time().deltaTime);
    pose_->invalidate();
}

void BodyPose::follow(float deltaTime) {
    const platform::Transform& body = transform();
    const Vector3 position = body.position();
    Vector3 moved = position - lastPosition_;
    moved.y = 0.0f;
    lastPosition_ = position;
    const float yaw = yawOf(body.forward());
    // Yaw jumps from 180 to -180 at -z, where a plain subtraction would make a small turn nearly a
    // full circle.
    const float turned = platform::Mathf::deltaAngle(lastYaw_, yaw);
    lastYaw_ = yaw;
    // The place and heading are already stored, so a move in a frame without time is dropped
    // rather than added to the next one, and nothing below divides by zero.
    if (deltaTime <= 0.0f) return;

    // A body of scale 0.5 that goes 0.02 m counts as going 0.04 m, so shorter legs step faster;
    // kLongestStep is compared with this scaled distance too.
    const float distance = moved.magnitude() / std::max(scale_, 1e-3f);
    const bool put = distance > kLongestStep;
    const float speed = put ? 0.0f : distance / deltaTime;
    const float turnRate = std::abs(turned) / deltaTime;
    float travelled = put ? 0.0f : distance;
    if (speed > kStandingSpeed) {
        // The way of travel in the body's own space, for a walk forward, back or sideways.
        const Vector3 local = platform::Quaternion::inverse(body.rotation()) * moved;
        const float flat = std::hypot(local.x, local.z);
        if (flat > 1e-6f) {
            posture_.headingX = local.x / flat;
            posture_.headingZ = local.z / flat;
        }
        posture_.stepLength = BodyPosture::stepFor(speed);
    } else if (turnRate > kSteppedTurn) {
        // Turning on the spot: small steps, as far as the feet go round.
        travelled = std::abs(turned) * platform::Mathf::Deg2Rad * platform::PersonBody::HipWidth;
        posture_.stepLength = BodyPosture::stepFor(0.0f) * 0.5f;
        posture_.headingX = 0.0f;
        posture_.headingZ = 1.0f;
    }
    const bool stepping = speed > kStandingSpeed || turnRate > kSteppedTurn;
    const float target = stepping ? 1.0f : 0.0f;
    // Eases towards walking or standing: a frame of 0.02 s closes 12 percent of the gap, and the
    // cap of 1 keeps a long frame from overshooting.
    posture_.stride += (target - posture_.stride) * std::min(1.0f, deltaTime * 6.0f);
    posture_.phase += BodyPosture::phaseFor(travelled, posture_.stepLength);
    posture_.phase -= std::floor(posture_.phase);
    posture_.lift = 0.08f + 0.04f * std::min(speed, 2.0f);
    posture_.shamble = zombie_ ? 1.0f : 0.0f;

    // Cleared first so that a body without an animator, or with one that has no layers, shows no
    // gesture left from before.
    posture_.gesture = Gesture::None;
    posture_.gestureTime = 0.0f;
    if (animator_ && animator_->layerCount() > 0) {
        const platform::AnimatorStateInfo state = animator_->getCurrentAnimatorStateInfo(0);
        posture_.gesture = gestureOf(state);
        posture_.gestureTime = state.normalizedTime * state.length;
    }
}

void BodyPose::dress() {
    // Set even when there is no renderer, so that dress() is not tried again every frame.
    dressed_ = true;
    if (!renderer_) return;
    Outfit outfit = Outfit::ofKind(outfitKind_);
    if (outfitKind_ == Outfit::Kind::Genome) {
        const DNA* dna = getComponent<DNA>();
        outfit = dna && dna->dna ? Outfit::ofGenome(*dna->dna) : Outfit::ofGenome({});
    }
    // Applied after the kind is chosen, so genome and trade outfits both change.
    if (zombie_) outfit = outfit.zombie();
    if (!renderer_->sharedMaterial())
        renderer_->setSharedMaterial(std::make_shared<const platform::Material>("Person", outfit.shirt));
    if (platform::Material* material = renderer_->material()) {
        material->setColor(outfit.shirt);
        material->setPalette(outfit.palette());
    }
}

void BodyPose::writePose(platform::ModelPose& pose) {
    // Lengths shrink with the body, turns do not: at scale 0.5 an offset of -0.04 m becomes -0.02
    // m.
    for (const BodyPosture::PartPose& p : posture_.parts())
        pose.set(p.part, p.pivot * scale_, p.rotation, p.offset * scale_);
}

}  // namespace crowd
