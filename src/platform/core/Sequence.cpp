/*
 * Builds the awaiters for sequence waits; a timed one stores an absolute deadline, so game(2)
 * called at game time 3 is over at 5.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Runtime.h"
#include "platform/core/internal/RuntimeInternal.h"

namespace rt::Wait {

Awaiter game(double seconds) {
    return {{WaitCondition::Kind::GameSeconds, RuntimeInternal::current().time().time() + seconds, {}}};
}

Awaiter real(double seconds) {
    return {{WaitCondition::Kind::RealSeconds, RuntimeInternal::current().time().realTime() + seconds, {}}};
}

Awaiter until(std::function<bool()> test) {
    return {{WaitCondition::Kind::Until, 0, std::move(test)}};
}

} // namespace rt::Wait
