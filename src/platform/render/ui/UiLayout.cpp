/*
 * Keeps the mapping between the reference screen and the surface as one scale and two offsets:
 * surface = offset + reference * scale. The constructor works them out, zoomed() and moved()
 * return changed copies, and the two conversions apply the mapping forwards and backwards.
 */
#include "platform/render/ui/UiLayout.h"

#include <algorithm>

namespace rt {

UiLayout::UiLayout(float w, float h, float topBand, float bottomBand) {
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    scale_ = std::min(w / kReferenceWidth, h / kReferenceHeight);
    offsetX_ = (w - kReferenceWidth * scale_) / 2;
    offsetY_ = (h - kReferenceHeight * scale_) / 2;
    if (topBand <= 0 && bottomBand <= 0) return;
    // The bands in surface pixels, measured from the surface's edges: what the plain fit leaves
    // as a bar already counts towards them.
    const float top = std::max(0.0f, topBand * scale_ - offsetY_), bottom = std::max(0.0f, bottomBand * scale_ - offsetY_);
    // On a 1280 x 720 surface with a top band of 72, 648 pixels stay free, so the scale becomes
    // 0.9 and the offsets 64 and 72.
    const float free = std::max(h - top - bottom, 1.0f);
    scale_ = std::min(w / kReferenceWidth, free / kReferenceHeight);
    offsetX_ = (w - kReferenceWidth * scale_) / 2;
    offsetY_ = top + (free - kReferenceHeight * scale_) / 2;
}

UiLayout UiLayout::zoomed(float zoom, float x, float y) const {
    UiLayout z = *this;
    z.scale_ = scale_ * zoom;
    // Solved so that x lands where it did: x = 100 at scale 1, offset 0 and zoom 2 gives offset
    // -100, and -100 + 100 * 2 = 100.
    z.offsetX_ = offsetX_ + x * scale_ - x * z.scale_;
    z.offsetY_ = offsetY_ + y * scale_ - y * z.scale_;
    return z;
}

UiLayout UiLayout::moved(float dx, float dy) const {
    UiLayout m = *this;
    m.offsetX_ += dx * scale_;
    m.offsetY_ += dy * scale_;
    return m;
}

Rect UiLayout::toSurface(const Rect& r) const {
    return {offsetX_ + r.x * scale_, offsetY_ + r.y * scale_, r.w * scale_, r.h * scale_};
}

void UiLayout::toReference(float sx, float sy, float& rx, float& ry) const {
    rx = (sx - offsetX_) / scale_;
    ry = (sy - offsetY_) / scale_;
}

} // namespace rt
