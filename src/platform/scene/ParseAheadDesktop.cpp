// The desktop's parse ahead: a large text on a thread of its own.
#include "platform/scene/ParseAhead.h"

namespace rt {

bool ParseAhead::threaded() { return true; }

void ParseAhead::start() {
    if (text_.size() < kThreadFrom) {
        parseAll(false);
        return;
    }
    thread_ = std::thread([this] { parseAll(true); });
}

} // namespace rt
