#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace crowd {

class GajoCitizen;

// Turns a linked citizen toward its partner with the locomotion's turning steps until the
// two stand face to face, then holds the face-to-face pose.
class LookAt : public platform::Component {
  public:
    // First frame: the body keeps a fixed height; finds the citizen and its controller.
    void start() override;
    // While turning in a link the body takes the animation's root motion in full.
    void onAnimatorMove() override;

    void rotateBodyToPartner();
    void determinesOrientation();
    void snapToInteractor(float dotOrientacoes);

    // The citizen's child object named "Head", or none.
    platform::Ref<platform::GameObject> head;
    platform::Ref<platform::Animator> anim;
    platform::Ref<GajoCitizen> gajo;
    float speed = 0.5f;
    platform::Vector3 targetDir;
    bool isRotating = false;
    // dot(own forward, own position - partner position), or 999 when the citizen faces a
    // partner that turns away from it.
    float dotOrientacoes = 0.0f;
};

}  // namespace crowd
