/*
 * Keeps the part poses in a short list searched by name.
 */
#include "platform/render/model_pose.hpp"

namespace platform {

// Overwrites an existing entry, so each part appears once. Adding a new one may move the list and
// invalidate pointers from find.
void ModelPose::set(std::string_view part, const Vector3& pivot, const Quaternion& rotation,
                    const Vector3& offset) {
    for (PartPose& p : poses_)
        if (p.part == part) {
            p.pivot = pivot;
            p.rotation = rotation;
            p.offset = offset;
            return;
        }
    poses_.push_back({std::string(part), pivot, rotation, offset});
}

const ModelPose::PartPose* ModelPose::find(std::string_view part) const {
    for (const PartPose& p : poses_)
        if (p.part == part) return &p;
    return nullptr;
}

}  // namespace platform
