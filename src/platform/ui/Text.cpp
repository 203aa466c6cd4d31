#include "platform/ui/Text.h"

#include "platform/core/Quote.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace rt {

void Text::lateUpdate() {
    // A string compare a frame per shown label; nothing at all while nobody reads the trace.
    Trace& trace = runtime().trace();
    if (!trace.on()) return;
    if (!tracing_) {
        tracing_ = true;
        traced_ = text;
        return;
    }
    if (text == traced_) return;
    traced_ = text;
    // Cut between characters, never inside one, so the trace keeps no half of a UTF-8 sequence.
    size_t cut = kMaxTracedText;
    while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    trace.event("text", {{"object", object().path()}, {"text", clipped(text, cut)}});
}

} // namespace rt
