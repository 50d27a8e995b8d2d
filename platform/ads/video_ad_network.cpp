/*
 * Takes each placement round a cycle kept in two maps: fill() posts an answer that marks it ready,
 * show() trades ready for showing, and endShow() clears that, reports the result and fills it
 * again. A successful initialize() starts the cycle. Results arrive through the frame loop, the
 * caller's handler before onFinish.
 */
#include "platform/ads/video_ad_network.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/debug.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_reader.hpp"

namespace platform::ads {

void VideoAdNetwork::initialize(std::string_view gameId, bool testMode) {
    say("initialize with game id \"" + std::string(gameId) + "\"" +
        (testMode ? " in test mode" : ""));
    // An empty id leaves initialized_ false, so a later call with a proper id still works.
    if (gameId.empty()) {
        Debug::logError("VideoAdNetwork: cannot initialise without a game id; no video will load");
        answer([self = Ref<VideoAdNetwork>(this)] {
            if (self) self->onError.raise("Initialisation failed: the game id is empty");
        });
        return;
    }
    // A repeated call keeps the first game id and test mode and posts no second round of fills.
    if (initialized_) return;
    initialized_ = true;
    testMode_ = testMode;
    gameId_ = std::string(gameId);
    for (const auto& p : placements) fill(p);
}

bool VideoAdNetwork::fills(std::string_view placement) const {
    return std::find(placements.begin(), placements.end(), placement) != placements.end();
}

void VideoAdNetwork::fill(const std::string& placement) {
    answer([self = Ref<VideoAdNetwork>(this), placement] {
        // Checked when the answer arrives, not when it is posted, because the placements may have
        // changed in between.
        if (!self || !self->initialized_ || !self->fills(placement)) return;
        // With two fills under way, the first sets ready_ and the second stops here, so onReady is
        // raised once.
        if (self->showing_[placement] || self->ready_[placement]) return;
        self->ready_[placement] = true;
        self->onReady.raise(placement);
    });
}

bool VideoAdNetwork::isReady(std::string_view placement) const {
    auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
}

void VideoAdNetwork::setReady(std::string_view placement, bool ready) {
    // Raises no onReady and does not consult placements; an unlisted placement made ready here can
    // be shown, but fill() will not renew it.
    ready_[std::string(placement)] = ready;
}

void VideoAdNetwork::show(std::string_view placement, ResultHandler resultHandler) {
    std::string name(placement);
    if (!isReady(placement)) {
        say("show " + name + ": not ready");
        answer([self = Ref<VideoAdNetwork>(this), name, resultHandler] {
            if (!self) return;
            self->onError.raise("Placement " + name + " is not ready");
            if (resultHandler) resultHandler(ShowResult::Failed);
            self->onFinish.raise(name, ShowResult::Failed);
        });
        return;
    }
    say("show " + name);
    ready_[name] = false;
    showing_[name] = true;
    // Copied now, so changing the setting later does not alter a video already shown.
    const ShowResult result = outcome;
    if (result == ShowResult::Failed) {
        answer([self = Ref<VideoAdNetwork>(this), name, resultHandler] {
            if (self) self->endShow(name, ShowResult::Failed, resultHandler);
        });
        return;
    }
    // With the default delays onStart is due 1 frame from now and the closing by itself 2 frames
    // from now.
    answer([self = Ref<VideoAdNetwork>(this), name] {
        if (self) self->onStart.raise(name);
    });
    showAdvert(ShownAdvert::Kind::Video, name, result,
               [self = Ref<VideoAdNetwork>(this), name, resultHandler](ShowResult end) {
                   if (self) self->endShow(name, end, resultHandler);
               });
}

void VideoAdNetwork::endShow(const std::string& placement, ShowResult result,
                             const ResultHandler& resultHandler) {
    // Has to be cleared before the new fill is answered, or that answer would find the placement
    // still showing and never make it ready.
    showing_[placement] = false;
    if (resultHandler) resultHandler(result);
    onFinish.raise(placement, result);
    fill(placement);
}

void VideoAdNetwork::deserialize(const nlohmann::json& settings, SceneReader& reader) {
    SimulatedAdNetwork::deserialize(settings, reader);
    reader.read(settings, "placements", placements);
    std::string text;
    if (reader.read(settings, "outcome", text)) {
        if (auto r = parseShowResult(text))
            outcome = *r;
        else
            reader.error("outcome",
                         "must be \"finished\", \"skipped\" or \"failed\", not \"" + text + "\"");
    }
}

}  // namespace platform::ads
