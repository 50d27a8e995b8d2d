#pragma once

namespace platform {

// The frame clock of one World. Game time is scaled by timeScale; real time is not. In a
// headless run the real clock is simulated from the frame steps, so runs repeat exactly.
struct Time {
    float deltaTime = 0.0f;           // scaled; equals fixedDeltaTime inside physics steps
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;                // scaled game time since start
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Frame times add up in floats: a wait or call due at 1.5 s must not slip a frame at 1.49999.
inline constexpr double kTimeTolerance = 1e-5;

}  // namespace platform
