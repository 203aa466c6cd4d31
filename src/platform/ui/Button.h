#pragma once
#include <string>

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Widget.h"

namespace rt {

// A button: a label, an interactable flag and one bound operation (with its string or number
// argument) that a click calls in the UI phase of the frame.
class Button : public Widget {
public:
    Button() { color = {0.95f, 0.65f, 0.1f, 1}; }
    std::string label;
    bool interactable = true;
    OpCall onClick;
    // A key that clicks the button while it is shown ("E", "Escape", ...); the window maps it.
    std::string key;

    // Queues the click; returns false (and does nothing) when the button is hidden or not
    // interactable.
    bool click();

    static void describe(TypeBuilder<Button>& t);
};

} // namespace rt
