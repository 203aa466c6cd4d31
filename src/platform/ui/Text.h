#pragma once
#include <cstddef>
#include <string>

#include "platform/scene/Fwd.h"
#include "platform/ui/Widget.h"

namespace rt {

// A text label. Game code assigns `text` directly; while the trace is on, a running label
// traces "text" at the end of each frame in which its text differs from the one it traced
// last (the text it shows in its first frame is where it starts, not a change).
class Text : public Widget {
public:
    enum class Align { Left, Center, Right };
    // A label can hold a whole page; the trace gets at most this many bytes of it.
    static constexpr size_t kMaxTracedText = 160;

    std::string text;
    // What a touch screen shows instead, for a label that names keys ("" keeps `text`).
    std::string touchText;
    float fontSize = 24;
    Align align = Align::Center;
    static void describe(TypeBuilder<Text>& t);

    void lateUpdate() override;

private:
    std::string traced_;
    bool tracing_ = false; // traced_ holds the text it last showed to the trace
};

} // namespace rt
