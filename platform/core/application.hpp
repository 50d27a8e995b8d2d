#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, LinuxEditor };

// The running application: quit requests, web addresses, data folders, platform facts.
class Application {
public:
    static void quit();
    static bool quitRequested() { return state().quitRequested; }

    // There is no browser headless: the address is logged and kept for whoever asks.
    static void openURL(std::string_view url);
    static const std::vector<std::string>& openedURLs() { return state().openedURLs; }

    // Where the user's data lives: FOLKVALE_DATA if set, else $XDG_DATA_HOME/folkvale,
    // else ~/.local/share/folkvale. Created on first use.
    static std::filesystem::path persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path path);
    static std::filesystem::path dataPath();  // the assets folder

    static bool isPlaying() { return state().isPlaying; }
    static bool isEditor() { return state().isEditor; }
    static void setEditor(bool on) { state().isEditor = on; }
    static bool runInBackground() { return state().runInBackground; }
    static void setRunInBackground(bool on) { state().runInBackground = on; }
    static RuntimePlatform platform() { return state().platform; }
    static void setPlatform(RuntimePlatform p) { state().platform = p; }
    static std::string platformName();
    static int targetFrameRate() { return state().targetFrameRate; }
    static void setTargetFrameRate(int fps) { state().targetFrameRate = fps; }

    static void resetClassWide();

private:
    struct State {
        bool quitRequested = false;
        std::vector<std::string> openedURLs;
        std::filesystem::path dataOverride;
        bool isPlaying = true;
        bool isEditor = false;
        bool runInBackground = false;
        RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
        int targetFrameRate = -1;
    };
    static State& state();
};

}  // namespace platform
