#pragma once

#include "crowd/locomotion/body_posture.hpp"
#include "crowd/locomotion/outfit.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/vector3.hpp"
#include "platform/render/model_pose.hpp"

namespace platform {
class Animator;
class Renderer;
struct AnimatorStateInfo;
}  // namespace platform

namespace crowd {

class GajoCitizen;

// Poses a drawn person every frame from what moves it: its walk from how far and which
// way its body went (the navigation agent's motion as the body took it), its steps on the
// spot from its turning, its gestures from the state its animation controller plays (the
// interactions' animations, a worker's work), a zombie's shamble; and dresses it, by its
// genome or its trade, in its renderer's material. It keeps what moves the body every frame
// and writes the parts into the object's ModelPose (added when missing) when the pose is
// read, so a body nobody draws (headless, or a marker far off) costs only the keeping.
class BodyPose : public platform::Component, public platform::ModelPose::Writer {
  public:
    ~BodyPose() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    void writePose(platform::ModelPose& pose) override;
    // "outfit": "genome" (the default), "baker", "farmer" or "miller".
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    const BodyPosture& posture() const { return posture_; }
    Outfit::Kind outfitKind() const { return outfitKind_; }
    void setOutfitKind(Outfit::Kind kind);
    // The body's size against an adult's, from the model its mesh names.
    float scale() const { return scale_; }

    // The gesture that shows an animation state; None for walking, turning and idling.
    static BodyPosture::Gesture gestureOf(const platform::AnimatorStateInfo& state);

  private:
    void follow(float deltaTime);
    void dress();

    Outfit::Kind outfitKind_ = Outfit::Kind::Genome;
    platform::Ref<platform::ModelPose> pose_;
    platform::Ref<platform::Animator> animator_;
    platform::Ref<platform::Renderer> renderer_;
    platform::Ref<GajoCitizen> citizen_;
    BodyPosture posture_;
    float scale_ = 1.0f;
    platform::Vector3 lastPosition_;
    float lastYaw_ = 0.0f;
    bool zombie_ = false;
    bool dressed_ = false;
};

}  // namespace crowd
