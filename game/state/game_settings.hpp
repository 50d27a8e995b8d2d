#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// The player's own settings: music and sound volumes, full screen, the window's size and the
// graphics quality. They are kept in the store under keys of our own, as texts (absent: the
// default), and applied to the engine when set and when a scene opens.
class GameSettings {
  public:
    static constexpr std::string_view MusicKey = "Settings.Music";
    static constexpr std::string_view SoundKey = "Settings.Sound";
    static constexpr std::string_view FullscreenKey = "Settings.Fullscreen";
    static constexpr std::string_view WindowSizeKey = "Settings.WindowSize";
    static constexpr std::string_view QualityKey = "Settings.Quality";

    static constexpr int VolumeSteps = 10;  // a volume is 0 to 10 steps
    struct Size {
        int width;
        int height;
    };
    static constexpr std::array<Size, 3> WindowSizes{{{960, 600}, {1280, 800}, {1920, 1080}}};
    // The quality buttons' levels (Low, Medium, High).
    static constexpr int QualityLow = 2, QualityMedium = 3, QualityHigh = 4;

    static int music();
    static int sound();
    static bool fullscreen();
    // Index into WindowSizes; -1 while the program's own size holds.
    static int windowSize();
    // The stored quality level, or -1 when none was chosen.
    static int quality();

    // Each stores and applies at once; volumes are kept within 0 to VolumeSteps.
    static void setMusic(int steps);
    static void setSound(int steps);
    static void setFullscreen(bool on);
    static void setWindowSize(int index);
    static void setQuality(int level);

    // Every stored setting to the engine.
    static void applyStored();

    static std::string windowSizeText(int index);
    static std::string qualityText(int level);

  private:
    // A stored number within bounds; `otherwise` when absent or not a number.
    static int stored(std::string_view key, int lowest, int highest, int otherwise);
};

}  // namespace game
