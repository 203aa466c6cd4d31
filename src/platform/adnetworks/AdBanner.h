#pragma once

namespace rt {

// One banner of the primary ad network. Loading takes the network's latency; a banner asked to
// show before its ad has arrived appears as soon as it does, as a real network's banner does.
class AdBanner {
public:
    // The network's standard banner (320 x 50) and medium rectangle (300 x 250), in
    // density-independent units (one reference pixel each).
    enum class Size { Standard, MediumRectangle };
    enum class Position { Top, TopLeft, TopRight, BottomLeft, BottomRight };

    virtual ~AdBanner() = default;

    // Loads an ad with a fresh, empty request.
    virtual void loadAd() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Asked to show (whether or not its ad has arrived yet).
    virtual bool isShown() const = 0;

    static int widthOf(Size s) { return s == Size::Standard ? 320 : 300; }
    static int heightOf(Size s) { return s == Size::Standard ? 50 : 250; }
};

} // namespace rt
