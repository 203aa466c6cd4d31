#pragma once
#include <memory>
#include <string>

#include "platform/adnetworks/AdBanner.h"
#include "platform/adnetworks/Fwd.h"
#include "platform/core/Rect.h"

namespace rt {

// A banner of the primary network: on the display at its place while it is asked to show and
// has an ad. Made by PrimaryAdNetwork::create.
class PrimaryBanner : public AdBanner {
public:
    PrimaryBanner(PrimaryAdNetwork& network, AdDisplay& display, std::string slot, std::string adUnitId, Size size,
                  Position position);
    ~PrimaryBanner() override;

    void loadAd() override;
    void show() override;
    void hide() override;
    bool isShown() const override { return shown_; }
    bool hasAd() const { return hasAd_; }

    const std::string& adUnitId() const { return adUnitId_; }
    Size size() const { return size_; }
    Position position() const { return position_; }
    // Where it sits on the 1280 x 720 reference screen.
    Rect rect() const;

private:
    friend class PrimaryAdNetwork;
    void loadEnded(bool filled);
    void refresh();

    PrimaryAdNetwork& network_;
    AdDisplay& display_;
    std::string slot_, adUnitId_;
    Size size_;
    Position position_;
    bool shown_ = false, hasAd_ = false;
    // Loads still out hold a weak copy: a banner that is gone takes no report.
    std::shared_ptr<PrimaryBanner*> self_ = std::make_shared<PrimaryBanner*>(this);
};

} // namespace rt
