#include "platform/render/model_pose.hpp"

namespace platform {

void ModelPose::set(std::string_view part, const Vector3& pivot, const Quaternion& rotation,
                    const Vector3& offset) {
    // Poses are written in the same order every frame: the next one is most likely the part.
    for (std::size_t tried = 0; tried < poses_.size(); ++tried) {
        const std::size_t i = (next_ + tried) % poses_.size();
        PartPose& p = poses_[i];
        if (p.part == part) {
            p.pivot = pivot;
            p.rotation = rotation;
            p.offset = offset;
            next_ = i + 1;
            return;
        }
    }
    poses_.push_back({std::string(part), pivot, rotation, offset});
    next_ = 0;
}

void ModelPose::refresh() const {
    if (!stale_ || !writer_) return;
    stale_ = false;
    // Writing the poses it holds is what reading them asks for; nothing else changes.
    writer_->writePose(const_cast<ModelPose&>(*this));
}

const ModelPose::PartPose* ModelPose::find(std::string_view part) const {
    refresh();
    for (const PartPose& p : poses_)
        if (p.part == part) return &p;
    return nullptr;
}

}  // namespace platform
