/*
 * A player contact starts a ReleaseRocks sequence that works through the list with a wait after
 * each rock; a second entry can start another alongside it.
 */
#include "actors/RockFalling.h"

#include <string>

#include "platform/core/FatalError.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/TypeRegistry.h"

namespace {
constexpr double kSecondsBetweenRocks = 1.0;
} // namespace

void RockFalling::triggerEntered(const rt::Contact& contact) {
    if (contact.other && contact.other->compareTag(rt::kPlayerTag)) startSequence(ReleaseRocks());
}

rt::Sequence RockFalling::ReleaseRocks() {
    // By index, re-reading the size after every wait: the list is read where it stands.
    for (size_t i = 0; i < Rocks.size(); ++i) {
        auto* body = Rocks[i]->getComponent<rt::RigidBody>();
        // The throw ends this pass, but rocks earlier in the list have already been released.
        if (!body) throw rt::FatalError("RockFalling on '" + object().path() + "': rock '" + Rocks[i]->path() +
                                        "' has no RigidBody");
        body->setKinematic(false);
        // With three rocks, releases come about 0, 1 and 2 s after the first.
        co_await rt::Wait::game(kSecondsBetweenRocks);
    }
}

void RockFalling::describe(rt::TypeBuilder<RockFalling>& t) { t.field("Rocks", &RockFalling::Rocks); }
