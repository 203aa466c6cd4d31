/*
 * Keeps one list of fingers that begin, move and end edit between frames and take hands over once
 * per frame. Lifted fingers stay listed until take has reported them, so a tap that starts and
 * ends within one frame still arrives, with both began and ended set.
 */
#include "platform/render/window/TouchTracker.h"

#include <algorithm>

namespace rt {

RawInput::Touch* TouchTracker::find(int id) {
    // A finger lifted this frame and put down again with the same id is a new touch: only a
    // finger still down matches.
    for (RawInput::Touch& t : fingers_)
        if (t.id == id && !t.ended) return &t;
    return nullptr;
}

void TouchTracker::begin(int id, float x, float y) {
    if (find(id)) {
        move(id, x, y);
        return;
    }
    RawInput::Touch t;
    t.id = id;
    t.x = x;
    t.y = y;
    t.began = true;
    fingers_.push_back(t);
}

void TouchTracker::move(int id, float x, float y) {
    RawInput::Touch* t = find(id);
    if (!t) {
        begin(id, x, y);
        return;
    }
    if (t->x == x && t->y == y) return;
    t->x = x;
    t->y = y;
    t->moved = true;
}

void TouchTracker::end(int id, float x, float y) {
    RawInput::Touch* t = find(id);
    if (!t) {
        begin(id, x, y);
        // Looked up again because begin appended a new entry; it is not ended yet, so find returns
        // it.
        t = find(id);
    }
    if (t->x != x || t->y != y) t->moved = true;
    t->x = x;
    t->y = y;
    t->ended = true;
}

void TouchTracker::cancelAll() {
    for (RawInput::Touch& t : fingers_) t.ended = true;
}

bool TouchTracker::anyDown() const {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const RawInput::Touch& t) { return !t.ended; });
}

std::vector<RawInput::Touch> TouchTracker::take() {
    // Copied before the clean-up, so each lift is reported exactly once and a finger still down
    // starts the next frame without flags.
    std::vector<RawInput::Touch> frame = fingers_;
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const RawInput::Touch& t) { return t.ended; }),
                   fingers_.end());
    for (RawInput::Touch& t : fingers_) t.began = t.moved = false;
    return frame;
}

} // namespace rt
