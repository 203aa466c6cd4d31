#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/adnetworks/SecondaryAdListeners.h"
#include "platform/adnetworks/SecondaryBanner.h"
#include "platform/adnetworks/SimulatedAdNetwork.h"

namespace rt {

// The secondary ad network: placements (interstitial or rewarded, by name) under a game id, and
// one banner. Every report arrives on the main loop, in the frame's end phase. Before its
// start-up has completed, or after it failed, it serves nothing: loads fail, shows fail.
class SecondaryAdNetwork : public SimulatedAdNetwork {
public:
    enum class InitState { NotStarted, Starting, Ready, Failed };

    SecondaryAdNetwork(Trace& trace, AdDisplay& display);

    void initialize(const std::string& gameId, bool testMode,
                    std::shared_ptr<SecondaryInitializationListener> listener);
    InitState initState() const { return init_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // The listener may be empty: the outcome is then reported to nobody.
    void load(const std::string& placement, std::shared_ptr<SecondaryLoadListener> listener = nullptr);
    void show(const std::string& placement, std::shared_ptr<SecondaryShowListener> listener = nullptr);
    bool isLoaded(const std::string& placement) const;

    SecondaryBanner& banner() { return banner_; }

    static constexpr const char* kNotInitialized = "The network is not initialised.";
    static constexpr const char* kNotReady = "The placement has no ad loaded.";
    static constexpr const char* kBusy = "Another ad is showing.";

private:
    friend class SecondaryBanner;
    void loadBanner(const std::string& placement, std::function<void()> onLoad,
                    std::function<void(const std::string&)> onError);
    // "" when a load may go out now, else why it fails at once.
    std::string refusal() const;

    InitState init_ = InitState::NotStarted;
    std::string gameId_;
    bool testMode_ = false;
    std::map<std::string, bool> loaded_;
    SecondaryBanner banner_{*this};
};

} // namespace rt
