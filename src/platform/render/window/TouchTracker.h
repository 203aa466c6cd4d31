#pragma once
#include <vector>

#include "platform/render/window/RawInput.h"

namespace rt {

// Gathers a backend's finger events between two frames into the frame's touch points: the
// desktop window's mouse-as-finger and the browser's touch events both feed one of these, so
// the game sees the same RawInput::Touch list from either.
class TouchTracker {
public:
    // A finger id already down is moved instead; an unknown id that moves or ends is taken as
    // put down there first (a backend may miss the start, as a page does when it loads late).
    void begin(int id, float x, float y);
    void move(int id, float x, float y);
    void end(int id, float x, float y);
    // Every finger is lifted where it is (the window lost the focus, the browser cancelled).
    void cancelAll();

    bool anyDown() const;

    // The fingers down now and those lifted since the last call, in the order they came down;
    // then forgets the lifted ones and clears the flags.
    std::vector<RawInput::Touch> take();

private:
    RawInput::Touch* find(int id);

    std::vector<RawInput::Touch> fingers_;
};

} // namespace rt
