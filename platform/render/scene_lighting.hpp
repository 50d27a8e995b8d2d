#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"

namespace platform {

// The light and air of a scene, for the window's drawing: one sun (a directional light that
// casts shadows), a sky fading from the horizon up, and fog that melts far things into the
// horizon's colour. A scene without one is drawn with a plain fixed light and no sky.
// Settings use the field names: {"sunDirection": [0.4, -1, 0.3], "fogEnd": 120, ...}.
class SceneLighting : public Component {
  public:
    Vector3 sunDirection{0.45f, -1.0f, 0.35f};  // the way the light travels
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambient{0.42f, 0.45f, 0.52f, 1.0f};
    bool shadows = true;
    float shadowDistance = 40.0f;  // metres round the camera's view that cast and take shadows
    Color skyTop{0.30f, 0.52f, 0.85f, 1.0f};
    Color skyHorizon{0.80f, 0.87f, 0.94f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;
};

}  // namespace platform
