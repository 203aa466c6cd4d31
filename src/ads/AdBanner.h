#pragma once
// One banner of the primary ad network, as the facade's slots see it. The network behind it
// (simulated in-process) decides what loading means; the facade only loads, shows and hides.
class AdBanner {
public:
    // The network's standard banner (320 x 50) and medium rectangle (300 x 250), in
    // density-independent units.
    enum class Size { Standard, MediumRectangle };
    enum class Position { Top, TopLeft, TopRight, BottomLeft, BottomRight };

    virtual ~AdBanner() = default;

    // Loads an ad with a fresh, empty request.
    virtual void loadAd() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;

    static int widthOf(Size s) { return s == Size::Standard ? 320 : 300; }
    static int heightOf(Size s) { return s == Size::Standard ? 50 : 250; }
};
