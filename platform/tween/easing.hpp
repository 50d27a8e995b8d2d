#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shapes of change a tween can follow (Robert Penner's easings, as tweeny offers them).
enum class Easing {
    Linear,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    QuinticIn,
    QuinticOut,
    QuinticInOut,
    SinusoidalIn,
    SinusoidalOut,
    SinusoidalInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    CircularIn,
    CircularOut,
    CircularInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
};

// Names as settings write them: "linear", "quadraticIn", "backOut", ...
std::optional<Easing> easingFromName(std::string_view name);
std::string easingName(Easing easing);

// The eased progress for a linear progress p in [0, 1]: 0 at 0 and 1 at 1, possibly beyond
// in between (back, elastic).
float ease(Easing easing, float p);

}  // namespace platform
