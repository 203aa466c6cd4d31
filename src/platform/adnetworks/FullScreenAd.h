#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnetworks/AdRequest.h"
#include "platform/adnetworks/Fwd.h"

namespace rt {

// A full-screen ad of the primary network (interstitial or rewarded), made by the network for
// one ad unit and good for one load and one show. The network keeps every ad it still has to
// report on, so an ad its owner has replaced still delivers its events. Events arrive on the
// main loop, during the frame's end phase.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Kind { Interstitial, Rewarded };
    enum class State { New, Loading, Loaded, FailedToLoad, Showing, Done };

    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    Kind kind() const { return kind_; }
    State state() const { return state_; }

    // Once per ad; a second call is ignored.
    void load(const AdRequest& request);
    bool isLoaded() const { return state_ == State::Loaded; }
    // Plays the loaded ad; an ad that is not loaded, or another ad playing, reports failed to show.
    void show();

    void onLoaded(std::function<void()> f) { loaded_.push_back(std::move(f)); }
    void onFailedToLoad(std::function<void(const std::string& error)> f) { failedToLoad_.push_back(std::move(f)); }
    void onOpening(std::function<void()> f) { opening_.push_back(std::move(f)); }
    void onClosed(std::function<void()> f) { closed_.push_back(std::move(f)); }
    void onFailedToShow(std::function<void(const std::string& error)> f) { failedToShow_.push_back(std::move(f)); }

protected:
    FullScreenAd(PrimaryAdNetwork& network, Kind kind, std::string adUnitId);
    std::vector<std::function<void()>> earnedReward_;

private:
    friend class PrimaryAdNetwork;
    static void fire(const std::vector<std::function<void()>>& hs);
    static void fire(const std::vector<std::function<void(const std::string&)>>& hs, const std::string& e);

    PrimaryAdNetwork& network_;
    Kind kind_;
    std::string adUnitId_;
    State state_ = State::New;
    std::vector<std::function<void()>> loaded_, opening_, closed_;
    std::vector<std::function<void(const std::string&)>> failedToLoad_, failedToShow_;
};

} // namespace rt
