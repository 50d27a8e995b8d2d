/*
 * Poses the rooster's parts in code, following the animator's state. Each lateUpdate() reads a
 * motion and phase with currentMotion(), lets held() stretch short ones, works out a turn for each
 * part and passes it through pose() to the ModelPose. The motion and phase it stores also feed
 * kickExtension(), which KickingFoot reads, so the visible kick and the one that can hit stay
 * together.
 */
#include "game/arena/rooster_animation.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/models/rooster_model.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/mathf.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/model_pose.hpp"

namespace game {

using platform::Quaternion;
using platform::Vector3;
using R = RoosterModel;

namespace {

Quaternion pitch(float degrees) { return Quaternion::euler(degrees, 0.0f, 0.0f); }
Quaternion roll(float degrees) { return Quaternion::euler(0.0f, 0.0f, degrees); }
float wave(float t, float cyclesPerSecond) { return std::sin(2.0f * platform::Mathf::PI * cyclesPerSecond * t); }
// 0 to 1 and back over a play of the state.
float arc(float phase) { return std::sin(platform::Mathf::PI * std::clamp(phase, 0.0f, 1.0f)); }

}  // namespace

void RoosterAnimation::awake() {
    animator_ = getComponent<platform::Animator>();
    pose_ = getComponent<platform::ModelPose>();
    // A pose component is added when the object has none, so lateUpdate() has one to write to.
    if (!pose_) pose_ = &addComponent<platform::ModelPose>();
}

RoosterAnimation::Motion RoosterAnimation::currentMotion(float& phase, bool& looping) const {
    phase = 0.0f;
    looping = false;
    if (!animator_) return Motion::Idle;
    const auto state = animator_->getCurrentAnimatorStateInfo(0);
    looping = state.loop;
    // Normalized time counts whole plays: 2.25 in a looping state means phase 0.25. A state that
    // does not loop is capped at 1 instead, so it rests in its final pose.
    phase = state.normalizedTime - std::floor(state.normalizedTime);
    if (!state.loop) phase = std::min(state.normalizedTime, 1.0f);
    auto flag = [this](std::string_view name) {
        // The parameter is looked up first because controllers may lack it.
        return animator_->hasParameter(name) && animator_->getBool(name);
    };
    // The order of these tests is the priority. Death wins even when only its flag is set, a kick
    // or jump shows through a crouch, and a crouch hides walking.
    if (state.isName("Death") || flag("Death")) return Motion::Dead;
    if (state.isName("GetHit")) return Motion::Hit;
    if (state.isName("Jumping") || state.isName("jump")) return Motion::Jump;
    if (state.isName("Attack")) return Motion::Kick;
    if (state.isName("crowing")) return Motion::Crow;
    if (state.isName("eat")) return Motion::Peck;
    if (state.isName("startfly")) return Motion::Flap;
    if (flag("Crouch")) return Motion::Crouch;
    // FightRooster stores the absolute stick value in "Speed", so either direction counts; values
    // up to 0.05 pass as standing.
    const bool moving = animator_->hasParameter("Speed") && animator_->getFloat("Speed") > 0.05f;
    if (moving || state.isName("Walk") || state.isName("walk") || state.isName("run"))
        return Motion::Walk;
    return Motion::Idle;
}

// Gives kicks, jumps and hits a minimum showing time, even if the animator leaves the state
// sooner. A kick first seen at 10.0 s and gone at 10.1 s is still returned at 10.2 s, with phase
// 0.2 / 0.5 = 0.4, and is let go at 10.5 s.
RoosterAnimation::Motion RoosterAnimation::held(Motion seen, bool looping, float& phase) {
    auto length = [](Motion m) {
        switch (m) {
            case Motion::Kick:
                return 0.5f;
            case Motion::Jump:
                return 0.6f;
            case Motion::Hit:
                return 0.5f;
            default:
                // A length of 0 marks a motion that is not held.
                return 0.0f;
        }
    };
    const float now = time().time;
    // A looping state repeats by itself, so it keeps the animator's phase and drops any hold.
    if (looping && length(seen) > 0.0f) {
        holding_ = Motion::Idle;
        return seen;
    }
    // A different held motion takes over at once, so a hit cuts a kick short; seeing the same one
    // again does not restart its clock.
    if (length(seen) > 0.0f && seen != holding_) {
        holding_ = seen;
        heldSince_ = now;
    }
    // Death breaks through a hold. The division below is sound because holding_ only ever takes
    // motions with a length above 0, apart from Idle, which is excluded here.
    if (holding_ != Motion::Idle && seen != Motion::Dead) {
        const float t = (now - heldSince_) / length(holding_);
        if (t < 1.0f) {
            phase = t;
            return holding_;
        }
        holding_ = Motion::Idle;
    }
    return seen;
}

void RoosterAnimation::pose(std::string_view part, const Quaternion& turn, const Vector3& offset) {
    // The part's own move inside the rooster, then the whole rooster's, about its feet.
    const Vector3 p = R::pivot(part);
    // This is how far the part's pivot travels, hence the final minus p. Without a whole turn, p
    // cancels and just the two offsets remain; with a quarter roll, a pivot at (0, 1, 0) swings to
    // (-1, 0, 0), a shift of (-1, -1, 0).
    const Vector3 moved = wholeOffset_ + wholeTurn_ * (p + offset) - p;
    Quaternion rotation = wholeTurn_ * turn;
    Vector3 pivot = p;
    Vector3 shift = moved;
    // From the model's space into the space of the pose's object.
    if (model && model.get() != &gameObject()) {
        const platform::Transform& m = model->transform();
        const Quaternion q = m.localRotation();
        // Only the x scale is read, so the model must be scaled evenly. Its local transform is
        // used alone, which fits a model placed directly under this object.
        const float s = m.localScale().x;
        pivot = m.localPosition() + q * (p * s);
        // Wrapping the turn between q and its inverse keeps it about the model's own axis,
        // expressed in the outer space.
        rotation = q * rotation * Quaternion::inverse(q);
        shift = q * (moved * s);
    }
    pose_->set(part, pivot, rotation, shift);
}

void RoosterAnimation::lateUpdate() {
    if (!pose_) return;
    float phase = 0.0f;
    bool looping = false;
    const Motion seen = currentMotion(phase, looping);
    // Both members must be stored before the switch, as the kick case calls kickExtension(), which
    // reads them.
    motion_ = held(seen, looping, phase);
    phase_ = phase;
    // Names of 5 and 8 characters run 3 seconds apart, which at 1.2 cycles a second is 3.6 cycles,
    // so the two bodies bob at different points. Names of equal length stay in step.
    const float t = time().time + static_cast<float>(gameObject().name().size());  // out of step
    Vector3 body{0.0f, 0.006f * wave(t, 1.2f), 0.0f};
    Quaternion bodyTurn = Quaternion::identity();
    Quaternion head = pitch(4.0f * wave(t, 0.6f));
    Quaternion tail = pitch(3.0f * wave(t, 0.8f));
    Quaternion wingL = Quaternion::identity(), wingR = Quaternion::identity();
    Quaternion legL = Quaternion::identity(), legR = Quaternion::identity();
    Vector3 legOffset;
    // Cleared on each frame, or the lift of a jump or the fall of a death would carry over into
    // the next motion.
    wholeTurn_ = Quaternion::identity();
    wholeOffset_ = Vector3::zero();

    switch (motion_) {
        case Motion::Idle:
            break;
        case Motion::Walk: {
            const float swing = 28.0f * wave(t, 2.2f);
            legL = pitch(swing);
            legR = pitch(-swing);
            // The absolute value gives two bobs per leg cycle, one for each step, and the head
            // nods at the matching double rate.
            body.y += 0.02f * std::abs(wave(t, 2.2f));
            head = pitch(8.0f * wave(t, 4.4f));
            break;
        }
        case Motion::Kick: {
            // Uses the kick window and not the plain phase, so the leg is out exactly when the
            // foot's collider is.
            const float k = kickExtension();
            legR = pitch(-75.0f * k);
            legL = pitch(15.0f * k);
            bodyTurn = pitch(-15.0f * k);
            wingL = roll(-50.0f * k);
            wingR = roll(50.0f * k);
            head = pitch(-10.0f * k);
            break;
        }
        case Motion::Jump: {
            const float k = arc(phase);
            // The lift peaks at 0.45 in the middle of the play and is back to 0 at its end,
            // without moving the object itself.
            wholeOffset_ = {0.0f, 0.45f * k, 0.0f};
            wingL = roll(-70.0f * std::abs(wave(t, 5.0f)));
            wingR = roll(70.0f * std::abs(wave(t, 5.0f)));
            legL = legR = pitch(30.0f * k);
            break;
        }
        case Motion::Crouch:
            // Low enough to read at a glance: body and head well down, legs folded under.
            body.y -= 0.2f;
            legOffset = {0.0f, -0.12f, 0.0f};
            legL = legR = pitch(35.0f);
            head = pitch(25.0f);
            tail = pitch(-15.0f);
            wingL = roll(10.0f);
            wingR = roll(-10.0f);
            break;
        case Motion::Hit: {
            const float k = arc(phase);
            bodyTurn = pitch(-20.0f * k);
            head = pitch(-25.0f * k);
            wingL = roll(-30.0f * k);
            wingR = roll(30.0f * k);
            wholeOffset_ = {0.0f, 0.0f, -0.1f * k};
            break;
        }
        case Motion::Dead: {
            // The fall is over by half the play: phase 0.25 gives a roll of 40 degrees, and from
            // 0.5 on it stays at 80.
            const float k = std::clamp(phase * 2.0f, 0.0f, 1.0f);
            wholeTurn_ = roll(80.0f * k);
            wholeOffset_ = {0.12f * k, 0.08f * k, 0.0f};
            head = pitch(30.0f * k);
            legL = legR = pitch(-30.0f * k);
            break;
        }
        case Motion::Crow:
            head = pitch(-35.0f * arc(phase));
            wingL = roll(-20.0f * arc(phase));
            wingR = roll(20.0f * arc(phase));
            break;
        case Motion::Peck:
            // Driven by the phase, so one play holds three full waves, and the absolute value
            // makes them six pecks.
            head = pitch(50.0f * std::abs(wave(phase, 3.0f)));
            bodyTurn = pitch(12.0f * arc(phase));
            break;
        case Motion::Flap:
            wingL = roll(-75.0f * std::abs(wave(t, 4.0f)));
            wingR = roll(75.0f * std::abs(wave(t, 4.0f)));
            break;
    }
    pose(R::Body, bodyTurn, body);
    pose(R::Head, bodyTurn * head, body);
    pose(R::Tail, bodyTurn * tail, body);
    pose(R::LeftWing, bodyTurn * wingL, body);
    pose(R::RightWing, bodyTurn * wingR, body);
    // The legs take neither the body's lean nor its bob, so the feet stay planted while the rest
    // moves.
    pose(R::LeftLeg, legL, legOffset);
    pose(R::RightLeg, legR, legOffset);
}

// Rises from 0 to 1 and falls back within the part of the play between kickFrom and kickTo. For a
// window of 0.2 to 0.6, phase 0.4 is the middle and gives 1, while phases up to 0.2 give 0. An
// empty or reversed window gives 0 and avoids dividing by zero.
float RoosterAnimation::kickExtension() const {
    if (motion_ != Motion::Kick || !(kickTo > kickFrom)) return 0.0f;
    return arc((phase_ - kickFrom) / (kickTo - kickFrom));
}

void RoosterAnimation::deserialize(const nlohmann::json& settings, platform::SceneReader& reader) {
    reader.reference(settings, "model", model);
    // The window uses the scale of the phase, hence the limits of 0 and 1.
    reader.readInRange(settings, "kickFrom", kickFrom, 0.0, 1.0);
    reader.readInRange(settings, "kickTo", kickTo, 0.0, 1.0);
}

}  // namespace game
