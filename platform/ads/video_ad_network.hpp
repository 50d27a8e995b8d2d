#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_event.hpp"
#include "platform/ads/show_result.hpp"
#include "platform/ads/simulated_ad_network.hpp"

namespace platform::ads {

// The video-advert network (rewarded and plain video placements), simulated. After it is
// initialised with a game id, every placement it fills becomes ready a few frames later; a
// shown placement reports its result to the caller and is filled again.
class VideoAdNetwork : public SimulatedAdNetwork {
public:
    static constexpr std::string_view DefaultPlacement = "video";

    // Simulation settings.
    std::vector<std::string> placements = {"video", "rewardedVideo"};  // those that fill
    ShowResult outcome = ShowResult::Finished;                         // how a video ends

    using ResultHandler = std::function<void(ShowResult)>;

    AdEvent<const std::string&> onReady;  // a placement became ready
    AdEvent<const std::string&> onError;  // with the message
    AdEvent<const std::string&> onStart;  // a placement's video began
    AdEvent<const std::string&, ShowResult> onFinish;

    void initialize(std::string_view gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    bool isTestMode() const { return testMode_; }
    const std::string& gameId() const { return gameId_; }

    bool isReady(std::string_view placement) const;
    // Shows a placement; its result reaches resultHandler (and onFinish) when the video ends.
    // A placement that is not ready fails, also through the frame loop.
    void show(std::string_view placement, ResultHandler resultHandler = {});
    void show() { show(DefaultPlacement); }

    // For tests and tools: make a placement ready (or not) at once.
    void setReady(std::string_view placement, bool ready);

    void deserialize(const nlohmann::json& settings, SceneReader& reader) override;
    std::string_view networkName() const override { return "VideoAdNetwork"; }

private:
    bool fills(std::string_view placement) const;
    void fill(const std::string& placement);
    void endShow(const std::string& placement, ShowResult result,
                 const ResultHandler& resultHandler);

    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    std::map<std::string, bool, std::less<>> ready_;
    std::map<std::string, bool, std::less<>> showing_;
};

}  // namespace platform::ads
