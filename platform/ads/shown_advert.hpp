#pragma once

#include <string>

namespace platform::ads {

// A full-screen advert a network has on screen, as a front end draws it.
struct ShownAdvert {
    enum class Kind { Interstitial, Video };

    int id = 0;  // the network's own number for it
    Kind kind = Kind::Interstitial;
    std::string location;  // where it was asked for (location, placement); empty for none
    double shownAt = 0.0;  // real time of the showing, seconds since start-up
    float length = 0.0f;   // of a video, seconds of real time

    bool isVideo() const { return kind == Kind::Video; }
    // A video has run to its end by then; an interstitial has nothing to run.
    bool ended(double now) const { return !isVideo() || now - shownAt >= length; }
    // How much of the video has run by then, 0 to 1 (1 for an interstitial).
    float progress(double now) const {
        if (!isVideo() || length <= 0.0f) return 1.0f;
        const double done = (now - shownAt) / length;
        return done <= 0.0 ? 0.0f : done >= 1.0 ? 1.0f : static_cast<float>(done);
    }
};

// How the viewer ends an advert: closing it (an interstitial, or a video that ran to its end)
// or skipping a video before its end.
enum class AdvertEnd { Close, Skip };

}  // namespace platform::ads
