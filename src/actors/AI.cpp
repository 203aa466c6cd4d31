#include "actors/AI.h"

#include <string>

#include "levels/GameManager.h"
#include "platform/core/FatalError.h"
#include "platform/core/Runtime.h"
#include "platform/core/Tags.h"
#include "platform/scene/TypeRegistry.h"

namespace {
constexpr double kReactionSeconds = 2.0; // how long the passenger reaction shows
constexpr double kResumeSeconds = 4.0;   // after the bus comes off, before driving on
} // namespace

void AI::collisionBegan(const rt::Contact& contact) { startSequence(ContactStart(contact.other)); }

void AI::collisionEnded(const rt::Contact& contact) { startSequence(ContactEnd(contact.other)); }

rt::Sequence AI::ContactStart(rt::Ref<rt::SceneObject> other) {
    if (!other || !other->compareTag(rt::kPlayerTag)) co_return;
    std::vector<rt::Ref<rt::SceneObject>>& reactions = GameManager::Instance->PesMode;
    if (reactions.empty())
        throw rt::FatalError("AI on '" + object().path() + "': the level controller has no PesMode objects");
    for (auto& r : reactions) r->setActive(false);
    // Kept by handle: a later contact may show another pick, this sequence hides its own.
    rt::Ref<rt::SceneObject> shown = reactions[size_t(runtime().random().range(0, int(reactions.size())))];
    shown->setActive(true);
    // No timed resume here: the vehicle stands until a contact end resumes it.
    Follower().pause();
    co_await rt::Wait::game(kReactionSeconds);
    shown->setActive(false);
}

rt::Sequence AI::ContactEnd(rt::Ref<rt::SceneObject> other) {
    if (!other || !other->compareTag(rt::kPlayerTag)) co_return;
    co_await rt::Wait::game(kResumeSeconds);
    Follower().resume();
}

rt::SplineFollower& AI::Follower() const {
    auto* follower = object().getComponent<rt::SplineFollower>();
    if (!follower) throw rt::FatalError("AI on '" + object().path() + "' has no SplineFollower");
    return *follower;
}

void AI::describe(rt::TypeBuilder<AI>&) {}
