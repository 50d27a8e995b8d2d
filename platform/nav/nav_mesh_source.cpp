#include "platform/nav/nav_mesh_source.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/input_limits.hpp"
#include "platform/core/json_types.hpp"
#include "platform/core/scene_reader.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace platform {

void NavMeshSource::awake() {
    // The mesh service must exist when the scene reports it has loaded.
    world().service<NavMesh>();
}

void NavMeshSource::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    // Scene objects awake only after the load is reported, so the service is made here.
    reader.world().service<NavMesh>();
    std::string kind;
    if (reader.read(settings, "kind", kind)) {
        if (kind == "walkable")
            kind_ = Kind::Walkable;
        else if (kind == "obstacle")
            kind_ = Kind::Obstacle;
        else
            reader.error("kind", "must be \"walkable\" or \"obstacle\", not \"" + kind + "\"");
    }
    reader.read(settings, "drawn", drawn_);
    Vector3 size = size_;
    if (reader.read(settings, "size", size)) {
        const float most = 2.0f * InputLimits::kMaxCoordinate;
        if (size.isFinite() && size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f &&
            size.x <= most && size.y <= most && size.z <= most)
            size_ = size;
        else
            reader.error("size", "must be three sizes " + rangeText(0.0, most) + ", not " +
                                     size.toString());
    }
}

NavMeshBox NavMeshSource::box() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();  // a mirrored object covers the same box
    return {t.position(), Vector3::scale(size_, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}),
            t.rotation()};
}

}  // namespace platform
