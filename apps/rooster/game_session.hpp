#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"

namespace rooster {

// One run of the game: every class-wide state reset, the game's component types known, the
// saved progress in the store of a data folder, the engine's random generator seeded, and a
// World at its fixed 60 frames a second that opens at a scene of the game.
class GameSession {
  public:
    // notice hears what the player must know about the saved progress (it cannot be saved,
    // or its file was found empty), once each.
    using Notice = std::function<void(const std::string&)>;
    GameSession(const std::filesystem::path& dataFolder, std::uint64_t seed, Notice notice = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The game's scenes in build order.
    static std::vector<std::string> scenes();
    // False (and why, with the list of scenes, in error) for a name that is no scene of the
    // game.
    static bool isScene(const std::string& name, std::string& error);
    // Opens a scene of the game; false (and why in error) for a name that is none.
    bool start(const std::string& scene, std::string& error);

    platform::World& world() { return *world_; }
    // The game asked to quit (the splash's quit button), or SIGINT or SIGTERM came while a
    // platform::StopRequest listens.
    bool quitRequested() const;
    // Steps until frames have run or the game asks to quit; the frames run.
    int runFrames(int frames);

    // The state a scripted run checks, one "name value" line each: frames run, the active
    // scene, the level being played, the stored coin balance.
    std::string status() const;

  private:
    std::unique_ptr<platform::World> world_;
};

}  // namespace rooster
