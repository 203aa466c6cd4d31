#pragma once
#include "platform/scene/Fwd.h"
#include "platform/ui/Widget.h"

namespace rt {

// A UI panel: a backdrop rectangle for the buttons, texts and images below it.
class Panel : public Widget {
public:
    Panel() { color = {0.08f, 0.1f, 0.14f, 0.85f}; }
    std::string title;
    // A prompt to act (press a button, switch the engine off): the window leaves it out, and
    // all it holds, while a panel with buttons is up, as the prompt cannot be acted on then.
    bool prompt = false;
    static void describe(TypeBuilder<Panel>& t);
};

} // namespace rt
