/*
 * Keeps a rigid body's settings, velocities and pending forces, and carries them to the physics
 * world and to Bullet. Setters store the value first; a changed setting the world must act on then
 * goes through settingsChanged, which does nothing until the body is registered, so earlier values
 * simply wait in the fields. Velocities live in Bullet while simulated_ is set and in the fields
 * otherwise. Enabling registers the body with the world, and disabling or destroying takes it out
 * again. deserialize feeds scene values through the same setters, in an order that matters.
 */
#include "platform/physics/rigidbody.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/core/json_types.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/bullet_conversions.hpp"
#include "platform/physics/physics_world.hpp"

namespace platform {

namespace {

// Lower bound for the mass, which keeps the division by mass_ in addForce away from zero.
constexpr float kMinimumMass = 1e-7f;

constexpr std::array<std::pair<std::string_view, RigidbodyConstraints>, 10> kConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

constexpr std::array<std::pair<std::string_view, CollisionDetectionMode>, 4> kModeNames{{
    {"Discrete", CollisionDetectionMode::Discrete},
    {"Continuous", CollisionDetectionMode::Continuous},
    {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
    {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative},
}};

// Names match exactly, case included. out is written only on a match, so a failed lookup leaves
// the caller's value alone.
bool constraintByName(std::string_view name, RigidbodyConstraints& out) {
    for (const auto& [n, value] : kConstraintNames)
        if (n == name) {
            out = value;
            return true;
        }
    return false;
}

// One name, a list of names, or the flags as a number.
bool parseConstraints(const nlohmann::json& value, RigidbodyConstraints& out) {
    // The unsigned test comes first so that a number too large for long long is never converted to
    // it. Negative and fractional numbers fall through every branch and are refused.
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<long long>() >= 0)) {
        const auto bits = value.get<unsigned long long>();
        // A bit outside FreezeAll refuses the whole number rather than being dropped, unlike
        // setConstraints, which masks such bits off.
        if (bits & ~static_cast<unsigned long long>(RigidbodyConstraints::FreezeAll)) return false;
        out = static_cast<RigidbodyConstraints>(bits);
        return true;
    }
    if (value.is_string()) return constraintByName(value.get<std::string>(), out);
    if (!value.is_array()) return false;
    // The flags gather in a local, so a list with one bad entry fails without touching out.
    // ["FreezePositionX", "FreezeRotationY"] gives both flags joined, and an empty list succeeds
    // with None.
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (const auto& entry : value) {
        RigidbodyConstraints one;
        if (!entry.is_string() || !constraintByName(entry.get<std::string>(), one)) return false;
        all = all | one;
    }
    out = all;
    return true;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Components always leave the physics world in onDisable; this only guards a body
    // destroyed some other way.
    if (registered_ && physics_) physics_->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
    // A NaN or infinite mass becomes the current one, so the next line returns with nothing
    // changed. Zero and negative masses are raised to kMinimumMass.
    mass = std::isfinite(mass) ? std::max(mass, kMinimumMass) : mass_;
    if (mass == mass_) return;
    mass_ = mass;
    settingsChanged();
}

// Negative drag is stored as 0 and a non-finite one is ignored. Unlike the mass, a new drag is
// only stored and asks for no refresh.
void Rigidbody::setDrag(float drag) {
    if (std::isfinite(drag)) drag_ = std::max(drag, 0.0f);
}

void Rigidbody::setAngularDrag(float drag) {
    if (std::isfinite(drag)) angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    settingsChanged();
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    settingsChanged();
}

void Rigidbody::setQueriesOnly(bool on) {
    if (on == queriesOnly_) return;
    queriesOnly_ = on;
    settingsChanged();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == detection_) return;
    detection_ = mode;
    settingsChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    // Stray bits are cleared before the comparison, so a value differing only in those does not
    // cause a refresh.
    constraints = constraints & RigidbodyConstraints::FreezeAll;
    if (constraints == constraints_) return;
    constraints_ = constraints;
    settingsChanged();
}

// Zeroes the components along frozen axes: with only FreezePositionY set, (1, 2, 3) becomes (1, 0,
// 3).
Vector3 Rigidbody::withoutFrozenMoves(const Vector3& v) const {
    return {hasConstraints(constraints_, RigidbodyConstraints::FreezePositionX) ? 0.0f : v.x,
            hasConstraints(constraints_, RigidbodyConstraints::FreezePositionY) ? 0.0f : v.y,
            hasConstraints(constraints_, RigidbodyConstraints::FreezePositionZ) ? 0.0f : v.z};
}

Vector3 Rigidbody::withoutFrozenTurns(const Vector3& w) const {
    return {hasConstraints(constraints_, RigidbodyConstraints::FreezeRotationX) ? 0.0f : w.x,
            hasConstraints(constraints_, RigidbodyConstraints::FreezeRotationY) ? 0.0f : w.y,
            hasConstraints(constraints_, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : w.z};
}

// While simulated_ is set its value is the current one, since the simulation changes it without
// going through setVelocity.
Vector3 Rigidbody::velocity() const {
    return simulated_ ? fromBullet(simulated_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vector3& velocity) {
    // Kinematic bodies ignore velocities set here, and one non-finite component rejects the whole
    // vector before it can reach Bullet.
    if (isKinematic_ || !velocity.isFinite()) return;
    velocity_ = withoutFrozenMoves(velocity);
    if (simulated_) {
        simulated_->setLinearVelocity(toBullet(velocity_));
        // Bullet does not move a sleeping body, so a new velocity has to wake it to take effect.
        simulated_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return simulated_ ? fromBullet(simulated_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& velocity) {
    if (isKinematic_ || !velocity.isFinite()) return;
    angularVelocity_ = withoutFrozenTurns(velocity);
    if (simulated_) {
        simulated_->setAngularVelocity(toBullet(angularVelocity_));
        simulated_->activate(true);
    }
}

// Force and Acceleration add up in pendingForce_, while Impulse and VelocityChange alter the
// velocity at once through setVelocity, which also applies the frozen axes.
void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_ || !force.isFinite()) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Stored as a force, using the mass at the time of the call: an acceleration of 3 on a
            // mass of 2 adds 6.
            pendingForce_ += force * mass_;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 4 changes the velocity by 2.5.
            setVelocity(velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
    wakeUp();
}

bool Rigidbody::isSleeping() const {
    // Without a Bullet body the answer is false.
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

void Rigidbody::awake() { physics_ = &world().service<PhysicsWorld>(); }

void Rigidbody::onEnable() {
    // Fetches the world's physics service if awake has not done so, since the next line needs it.
    if (!physics_) physics_ = &world().service<PhysicsWorld>();
    if (!registered_) physics_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (registered_) physics_->removeBody(*this);
}

void Rigidbody::onDestroy() {
    if (registered_) physics_->removeBody(*this);
}

void Rigidbody::settingsChanged() {
    // Before registration there is nothing to refresh, so setters may be called at any time.
    if (registered_) physics_->refreshBody(*this);
}

void Rigidbody::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    float value = 0.0f;
    if (reader.read(settings, "mass", value)) {
        // Stricter than setMass: zero or a negative mass is reported and the old mass kept,
        // instead of being raised to the minimum.
        if (std::isfinite(value) && value > 0.0f)
            setMass(value);
        else
            reader.error("mass", "must be a number above zero: " + settings.at("mass").dump());
    }
    for (const char* key : {"drag", "angularDrag"}) {
        if (!reader.read(settings, key, value)) continue;
        if (!std::isfinite(value) || value < 0.0f) {
            reader.error(key, "must be a number not below zero: " + settings.at(key).dump());
            // A bad drag does not stop angularDrag from being read.
            continue;
        }
        // Compared as a string_view because == on two char pointers would compare addresses, not
        // text.
        if (std::string_view(key) == "drag")
            setDrag(value);
        else
            setAngularDrag(value);
    }
    bool flag = false;
    if (reader.read(settings, "useGravity", flag)) setUseGravity(flag);
    if (reader.read(settings, "isKinematic", flag)) setIsKinematic(flag);
    if (reader.read(settings, "queriesOnly", flag)) setQueriesOnly(flag);
    std::string mode;
    if (reader.read(settings, "collisionDetectionMode", mode)) {
        auto it = std::find_if(kModeNames.begin(), kModeNames.end(),
                               [&](const auto& entry) { return entry.first == mode; });
        if (it == kModeNames.end())
            reader.error("collisionDetectionMode",
                         "names no mode (Discrete, Continuous, ContinuousDynamic, "
                         "ContinuousSpeculative): \"" +
                             mode + "\"");
        else
            setCollisionDetectionMode(it->second);
    }
    // A null entry counts as absent and leaves the constraints as they are.
    if (auto it = settings.find("constraints"); it != settings.end() && !it->is_null()) {
        RigidbodyConstraints constraints;
        if (parseConstraints(*it, constraints))
            setConstraints(constraints);
        else
            reader.error("constraints",
                         "must be constraint names (such as \"FreezeRotationY\") or "
                         "their flags as a number: " +
                             it->dump());
    }
    Vector3 v;
    // Velocities come last because setVelocity and setAngularVelocity consult isKinematic_ and
    // constraints_: read earlier, they would be judged by the old settings. A body made kinematic
    // above therefore ignores both.
    if (reader.read(settings, "velocity", v)) setVelocity(v);
    if (reader.read(settings, "angularVelocity", v)) setAngularVelocity(v);
}

}  // namespace platform
