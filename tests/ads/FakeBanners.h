#pragma once
// A banner network for tests: records every banner it makes and what was done to it.
#include <memory>
#include <string>
#include <vector>

#include "platform/adnetworks/AdBanner.h"
#include "platform/adnetworks/AdBannerFactory.h"

class FakeBanner : public rt::AdBanner {
public:
    FakeBanner(std::string id, Size s, Position p) : adUnitId(std::move(id)), size(s), position(p) {}
    void loadAd() override { ++loads; }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    bool isShown() const override { return shown; }

    std::string adUnitId;
    Size size;
    Position position;
    int loads = 0;
    // A new banner shows until hidden, as a real network's banner does once loaded.
    bool shown = true;
};

class FakeBannerNetwork : public rt::AdBannerFactory {
public:
    std::unique_ptr<rt::AdBanner> create(const std::string& adUnitId, rt::AdBanner::Size size,
                                     rt::AdBanner::Position position) override {
        auto b = std::make_unique<FakeBanner>(adUnitId, size, position);
        made.push_back(b.get());
        return b;
    }
    std::vector<FakeBanner*> made; // in creation order; owned by the facade's slots
};
