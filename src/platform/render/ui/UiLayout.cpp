/*
 * One scale and two offsets, computed once in the constructor, carry rectangles to the surface and
 * points back.
 */
#include "platform/render/ui/UiLayout.h"

#include <algorithm>

namespace rt {

UiLayout::UiLayout(float w, float h) {
    // Keeps scale_ above zero, since toReference divides by it.
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    // A 1600 x 720 surface gives min(1.25, 1) = 1, so offsetX_ is 160 and offsetY_ 0.
    scale_ = std::min(w / kReferenceWidth, h / kReferenceHeight);
    offsetX_ = (w - kReferenceWidth * scale_) / 2;
    offsetY_ = (h - kReferenceHeight * scale_) / 2;
}

Rect UiLayout::toSurface(const Rect& r) const {
    return {offsetX_ + r.x * scale_, offsetY_ + r.y * scale_, r.w * scale_, r.h * scale_};
}

void UiLayout::toReference(float sx, float sy, float& rx, float& ry) const {
    rx = (sx - offsetX_) / scale_;
    ry = (sy - offsetY_) / scale_;
}

} // namespace rt
