#pragma once
#include "platform/core/Rect.h"

namespace rt {

// The 1280 x 720 reference screen scaled uniformly to fit a surface and centred on it (bars on
// the sides or at the top and bottom when the aspect differs). Bands kept free at the top and
// the bottom (where banner ads lie) shrink the space it fits into: `topBand` and `bottomBand`
// are reference pixels of the screen fitted without them.
class UiLayout {
public:
    UiLayout(float surfaceWidth, float surfaceHeight, float topBand = 0, float bottomBand = 0);

    float scale() const { return scale_; }
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }

    // The same layout drawn `zoom` times as large about a reference point, which stays where
    // it is on the surface (a HUD part growing out of its corner).
    UiLayout zoomed(float zoom, float aboutX, float aboutY) const;
    // The same layout with everything moved by (dx, dy) reference pixels.
    UiLayout moved(float dx, float dy) const;

    Rect toSurface(const Rect& reference) const;
    // A surface point in reference coordinates (outside [0,1280)x[0,720) in the bars).
    void toReference(float sx, float sy, float& rx, float& ry) const;

private:
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

} // namespace rt
