/*
 * Turns a click on a usable button into a queued call, and names the fields a scene can set.
 */
#include "platform/ui/Button.h"

#include "platform/core/Runtime.h"
#include "platform/ui/RectField.h"

namespace rt {

bool Button::click() {
    if (!shown() || !interactable) return false;
    Runtime& rt = runtime();
    rt.trace().event("click", {{"button", object().path()}, {"label", label}});
    // The queue gets its own copy, so reassigning onClick before it runs leaves this click
    // unchanged.
    OpCall call = onClick;
    rt.queueClick([call] { call.invoke(); });
    return true;
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("rect", &Button::rect);
    t.field("color", &Button::color);
    t.field("label", &Button::label);
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.field("key", &Button::key);
}

} // namespace rt
