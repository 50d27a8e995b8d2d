#pragma once

#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/vector3.hpp"
#include "platform/render/model.hpp"

namespace game {

// The city round the level's places, made in code when the scene opens: a grid of streets
// with lane markings, blocks with pavements, buildings of varied heights and colours with
// rows of windows, lamp posts and parked cars, and tree-lined squares wherever one of the
// scene's own objects (a spawn point, an objective, a pickup, a rooster) stands, so nothing
// the player must reach is built over. The scenery is one model, "CityScenery", drawn by a
// child object, the same every time and built the first time it is drawn; each building,
// parked car, lamp post and tree (its trunk and crown) also stands as a box collider on the
// layer `layer` (made headless too), which the player's walk and the orbit camera's view meet.
class CityScenery : public platform::Component {
  public:
    static constexpr const char* ModelName = "CityScenery";
    static constexpr float Pitch = 24.0f;     // from one street's middle to the next
    static constexpr float BlockSize = 16.0f;  // the built square between streets
    static constexpr int BlocksPerSide = 8;
    static constexpr float Clearance = 2.5f;  // kept round every place of the level

    std::string layer = "Buildings";

    // One building of a block: where it stands (the middle of its foot), its size and colour.
    struct Lot {
        platform::Vector3 at;
        float width, depth, height;
        platform::Color wall;
    };
    // The buildings of a built block (the scene's navigation boxes follow them).
    static std::vector<Lot> lots(int column, int row);

    void awake() override;
    void deserialize(const nlohmann::json& settings, platform::SceneReader& reader) override;

    // The scenery round these places.
    static platform::Model build(const std::vector<platform::Vector3>& keepClear);
    // Whether the block at (column, row) is free of every place to keep clear.
    static bool blockIsFree(int column, int row, const std::vector<platform::Vector3>& keepClear);
    static platform::Vector3 blockCentre(int column, int row);
    // Half the city's width: its streets run from -edge to +edge on both axes.
    static float edge() { return Pitch * static_cast<float>(BlocksPerSide) * 0.5f; }

    // Whether this scene's block at (column, row) is built up (a square otherwise); known
    // from creation on, for the minimap.
    bool built(int column, int row) const;

  private:
    void addColliders(const std::vector<platform::Vector3>& keepClear);

    std::vector<bool> built_;
};

}  // namespace game
