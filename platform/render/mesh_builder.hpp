#pragma once

#include <string>
#include <vector>

#include "platform/core/quaternion.hpp"
#include "platform/render/model.hpp"

namespace platform {

// Builds one part of a model from simple solids, each placed by a centre and a rotation
// and coloured at its corners; everything added lands in the one part, so a whole building
// or a whole street is one piece to draw. Sizes are in scene units.
class MeshBuilder {
  public:
    struct Look {
        Color color = Color::white();
        Paint paint = Paint::Own;
    };

    explicit MeshBuilder(std::string partName = "body", const Vector3& pivot = Vector3::zero());

    // A box; a bevel above 0 cuts its edges and corners that deep.
    MeshBuilder& box(const Vector3& centre, const Vector3& size, Look look, float bevel = 0.0f,
                     const Quaternion& rotation = Quaternion::identity());
    // Round solids stand along their local y axis.
    MeshBuilder& cylinder(const Vector3& centre, float radius, float height, Look look,
                          int segments = 12, const Quaternion& rotation = Quaternion::identity());
    // From a round base at `base` up to its tip.
    MeshBuilder& cone(const Vector3& base, float radius, float height, Look look,
                      int segments = 12, const Quaternion& rotation = Quaternion::identity());
    MeshBuilder& sphere(const Vector3& centre, const Vector3& radii, Look look, int segments = 10,
                        const Quaternion& rotation = Quaternion::identity());
    // An outline in the x-y plane (counter-clockwise, every point seen from its centroid)
    // pushed `depth` along z, centred on `centre`.
    MeshBuilder& extrusion(const std::vector<Vector2>& outline, float depth, const Vector3& centre,
                           Look look, const Quaternion& rotation = Quaternion::identity());
    // One face, seen from the side its corners run counter-clockwise.
    MeshBuilder& quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                      Look look);
    // Another part's triangles, turned and moved.
    MeshBuilder& merge(const ModelPart& other, const Vector3& offset = Vector3::zero(),
                       const Quaternion& rotation = Quaternion::identity());

    std::size_t vertexCount() const { return part_.vertexCount(); }
    ModelPart build() const { return part_; }

  private:
    struct Placement {
        Vector3 centre;
        Quaternion rotation;
        Vector3 apply(const Vector3& local) const { return centre + rotation * local; }
    };
    // A triangle given in a solid's own space; its face normal is turned to point away
    // from `inside`.
    void flat(const Placement& at, Vector3 a, Vector3 b, Vector3 c, const Vector3& inside,
              Look look);
    void corner(const Placement& at, const Vector3& local, const Vector3& normal, Look look);

    ModelPart part_;
};

}  // namespace platform
