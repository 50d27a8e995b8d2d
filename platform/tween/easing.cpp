/*
 * Maps each Easing to its settings name and its tweeny curve through one constant table. Lookups
 * by name scan the table, while easingName() and ease() index it by enum value. Curves are
 * evaluated from 0 to 1, so the result is itself a progress that callers can use to interpolate
 * any kind of value.
 */
#include "platform/tween/easing.hpp"

#include <tweeny/easing.h>

#include <array>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

using EasingFunction = float (*)(float, float, float);

// The name views a string literal, so it stays valid for the whole run.
struct EasingEntry {
    Easing easing;
    std::string_view name;
    EasingFunction function;
};

using E = tweeny::easing;

// Rows must stand in the order of the enum, because entry() uses the enum value as the index. A
// new easing needs a row at the same place and a larger array size; with the size raised but no
// row added, the last entry would hold a null function.
constexpr std::array<EasingEntry, 31> kEasings{{
    {Easing::Linear, "linear", &E::linearEasing::run<float>},
    {Easing::QuadraticIn, "quadraticIn", &E::quadraticInEasing::run<float>},
    {Easing::QuadraticOut, "quadraticOut", &E::quadraticOutEasing::run<float>},
    {Easing::QuadraticInOut, "quadraticInOut", &E::quadraticInOutEasing::run<float>},
    {Easing::CubicIn, "cubicIn", &E::cubicInEasing::run<float>},
    {Easing::CubicOut, "cubicOut", &E::cubicOutEasing::run<float>},
    {Easing::CubicInOut, "cubicInOut", &E::cubicInOutEasing::run<float>},
    {Easing::QuarticIn, "quarticIn", &E::quarticInEasing::run<float>},
    {Easing::QuarticOut, "quarticOut", &E::quarticOutEasing::run<float>},
    {Easing::QuarticInOut, "quarticInOut", &E::quarticInOutEasing::run<float>},
    {Easing::QuinticIn, "quinticIn", &E::quinticInEasing::run<float>},
    {Easing::QuinticOut, "quinticOut", &E::quinticOutEasing::run<float>},
    {Easing::QuinticInOut, "quinticInOut", &E::quinticInOutEasing::run<float>},
    {Easing::SinusoidalIn, "sinusoidalIn", &E::sinusoidalInEasing::run<float>},
    {Easing::SinusoidalOut, "sinusoidalOut", &E::sinusoidalOutEasing::run<float>},
    {Easing::SinusoidalInOut, "sinusoidalInOut", &E::sinusoidalInOutEasing::run<float>},
    {Easing::ExponentialIn, "exponentialIn", &E::exponentialInEasing::run<float>},
    {Easing::ExponentialOut, "exponentialOut", &E::exponentialOutEasing::run<float>},
    {Easing::ExponentialInOut, "exponentialInOut", &E::exponentialInOutEasing::run<float>},
    {Easing::CircularIn, "circularIn", &E::circularInEasing::run<float>},
    {Easing::CircularOut, "circularOut", &E::circularOutEasing::run<float>},
    {Easing::CircularInOut, "circularInOut", &E::circularInOutEasing::run<float>},
    {Easing::BounceIn, "bounceIn", &E::bounceInEasing::run<float>},
    {Easing::BounceOut, "bounceOut", &E::bounceOutEasing::run<float>},
    {Easing::BounceInOut, "bounceInOut", &E::bounceInOutEasing::run<float>},
    {Easing::ElasticIn, "elasticIn", &E::elasticInEasing::run<float>},
    {Easing::ElasticOut, "elasticOut", &E::elasticOutEasing::run<float>},
    {Easing::ElasticInOut, "elasticInOut", &E::elasticInOutEasing::run<float>},
    {Easing::BackIn, "backIn", &E::backInEasing::run<float>},
    {Easing::BackOut, "backOut", &E::backOutEasing::run<float>},
    {Easing::BackInOut, "backInOut", &E::backInOutEasing::run<float>},
}};

// Easing::CubicIn has the value 4 and so picks the fifth row. There is no range check: the
// argument must be one of the named values.
const EasingEntry& entry(Easing easing) { return kEasings[static_cast<std::size_t>(easing)]; }

}  // namespace

// The match is exact, including case: "quadraticIn" is found, while "QuadraticIn" gives nullopt.
std::optional<Easing> easingFromName(std::string_view name) {
    for (const auto& e : kEasings)
        if (e.name == name) return e.easing;
    return std::nullopt;
}

std::string easingName(Easing easing) { return std::string(entry(easing).name); }

float ease(Easing easing, float p) {
    // tweeny's exponential curves stop a thousandth short of their ends.
    if (p <= 0.0f) return 0.0f;
    // Together with the test above, this pins both ends and anything outside them, so overshoot
    // from back and elastic curves appears only strictly between 0 and 1.
    if (p >= 1.0f) return 1.0f;
    // The arguments are position, start and end; quadraticIn at 0.5 gives 0.5 * 0.5 = 0.25.
    return entry(easing).function(p, 0.0f, 1.0f);
}

}  // namespace platform
