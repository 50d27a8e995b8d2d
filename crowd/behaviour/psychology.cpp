/*
 * Starts a citizen with zero personality and random mood and emotion.
 */
#include "crowd/behaviour/psychology.hpp"

#include "platform/core/random.hpp"

namespace crowd {

namespace {

platform::Vector3 drawUnitVector() {
    platform::Vector3 v;
    // Separate statements fix the draw order, which function arguments would leave unspecified;
    // the result is not scaled to length 1.
    v.x = platform::Random::value();
    v.y = platform::Random::value();
    v.z = platform::Random::value();
    return v;
}

}  // namespace

Psychology::Psychology() : personality(platform::Vector3::zero()) { init_Mood_Emotion(); }

void Psychology::init_Mood_Emotion() {
    mood = drawUnitVector();
    emotion = drawUnitVector();
}

}  // namespace crowd
