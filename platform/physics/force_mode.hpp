#pragma once

namespace platform {

// How Rigidbody::addForce reads its vector: a force (newtons) or an acceleration applied over
// the next physics step, or an impulse or a velocity change applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace platform
