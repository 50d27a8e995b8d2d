/*
 * Keeps the application's flags, opened addresses and data folder in one static State, which the
 * accessors reach through state(). Quitting and opening an address are only recorded and logged
 * here; acting on them is up to whoever reads the state.
 */
#include "platform/core/application.hpp"

#include <cstdlib>

#include "platform/core/debug.hpp"
#include "platform/core/resources.hpp"

namespace platform {

Application::State& Application::state() {
    static State s;
    return s;
}

void Application::quit() {
    state().quitRequested = true;
    Debug::log("Application.Quit");
}

void Application::openURL(std::string_view url) {
    state().openedURLs.emplace_back(url);
    Debug::log("Application.OpenURL: " + std::string(url));
}

// The first source that is set wins, starting with the override. An empty variable counts as
// unset, hence the test of its first character. FOLKVALE_DATA is used as it stands, while the
// others get a folder appended.
std::filesystem::path Application::persistentDataPath() {
    std::filesystem::path p;
    if (!state().dataOverride.empty()) {
        p = state().dataOverride;
    } else if (const char* env = std::getenv("FOLKVALE_DATA"); env && *env) {
        p = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        p = std::filesystem::path(xdg) / "folkvale";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        p = std::filesystem::path(home) / ".local" / "share" / "folkvale";
    } else {
        p = std::filesystem::temp_directory_path() / "folkvale";
    }
    // A creation error is dropped and the path returned anyway, so a caller first notices it when
    // using the folder.
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

void Application::setPersistentDataPath(std::filesystem::path path) { state().dataOverride = std::move(path); }

std::filesystem::path Application::dataPath() { return Resources::assetsRoot(); }

std::string Application::platformName() {
    switch (state().platform) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    }
    return "LinuxPlayer";
}

// Assigning a fresh State restores every field to its initializer, so new fields are covered
// without a change here.
void Application::resetClassWide() { state() = State{}; }

}  // namespace platform
