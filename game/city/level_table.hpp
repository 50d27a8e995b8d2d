#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How a level places the player when it is prepared.
enum class SpawnKind {
    None,    // where the scene put it
    Random,  // a random point of Positions (position and rotation drawn apart)
    Fixed,   // the point of Positions2 at `spawnIndex`
};

// A farm object of the city: a picture announcing a piece (A) or the piece itself (P).
struct FarmItem {
    bool picture = false;  // A when true, P otherwise
    std::int32_t index = 0;
};

// What the farm button of a level does: hide a picture (when `picture` is 0 or more) and
// show a piece (when `piece` is 0 or more).
struct BuildStep {
    std::int32_t picture = -1;
    std::int32_t piece = -1;
};

// The content of one city level.
struct LevelSpec {
    std::int32_t level = 0;
    bool farmDialogue = false;  // opening panel: the farm dialogue, else the objective panel
    SpawnKind spawn = SpawnKind::None;
    std::int32_t spawnIndex = 0;
    std::string_view objective;
    float clock = 0.0f;  // seconds on the level clock
    std::string_view help;
    std::vector<FarmItem> farmAtStart;
    BuildStep build;
};

// The eighteen city levels. Levels past the last are played with the last level's content,
// levels below the first with the first's.
class LevelTable {
  public:
    static constexpr std::int32_t Count = 18;
    static const LevelSpec& forLevel(std::int32_t level);
    static const std::vector<LevelSpec>& rows();
};

}  // namespace game
