#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/quaternion.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

// How the parts of the models on its object and below it are posed this frame (a model's
// part, or a piece worn on that part, by the part's name): turned about a pivot, then
// moved, both in this object's own space. Parts not named stay as built. Animation code
// writes it every frame, or, where working the pose out costs more than keeping what moves
// it, a Writer writes it when it is read (so a pose nobody draws costs nothing).
class ModelPose : public Component {
  public:
    class Writer {
      public:
        virtual ~Writer() = default;
        virtual void writePose(ModelPose& pose) = 0;
    };
    // Not owned: it must clear itself (setWriter(nullptr)) before it goes.
    void setWriter(Writer* writer) { writer_ = writer; }
    // What moves the pose has changed: the writer writes it again at the next read.
    void invalidate() { stale_ = true; }

    struct PartPose {
        std::string part;
        Vector3 pivot = Vector3::zero();
        Quaternion rotation = Quaternion::identity();
        Vector3 offset = Vector3::zero();
    };

    void set(std::string_view part, const Vector3& pivot, const Quaternion& rotation,
             const Vector3& offset = Vector3::zero());
    void clear() {
        poses_.clear();
        next_ = 0;
    }
    // Null when the part is not posed.
    const PartPose* find(std::string_view part) const;
    const std::vector<PartPose>& poses() const {
        refresh();
        return poses_;
    }

  private:
    void refresh() const;

    std::vector<PartPose> poses_;
    std::size_t next_ = 0;
    Writer* writer_ = nullptr;
    mutable bool stale_ = false;
};

}  // namespace platform
