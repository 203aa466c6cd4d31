#pragma once
#include "platform/core/Ref.h"
#include "platform/media/Picture.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Widget.h"

namespace rt {

// An image: a picture (or a plain coloured rectangle when it has none).
class Image : public Widget {
public:
    Ref<Picture> picture;
    // Set by game code while its scene runs, it is traced ("picture"), shown or not.
    void setPicture(Ref<Picture> p);
    static void describe(TypeBuilder<Image>& t);
};

} // namespace rt
