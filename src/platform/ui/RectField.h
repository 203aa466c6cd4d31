#pragma once
// Lets a scene file set a Rect field.
#include "platform/scene/TypeRegistry.h"
#include "platform/core/Rect.h"

namespace rt {

template <>
struct FieldCodec<Rect> {
    static const char* kind() { return "a rectangle [x, y, width, height]"; }
    static void read(Rect& out, const nlohmann::json& j, FieldResolver& r) {
        float v[4];
        readFloats(v, 4, j, r, kind());
        if (v[2] < 0 || v[3] < 0) r.fail("a rectangle cannot have a negative size");
        out = {v[0], v[1], v[2], v[3]};
    }
};

} // namespace rt
