/*
 * Fails the level through GameManager1 when an object tagged "FinishRace" enters this trigger;
 * other objects have no effect.
 */
#include "courses/CCCClollll.h"

#include "levels/GameManager1.h"
#include "levels/LevelEnd.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

void CCCClollll::triggerEntered(const rt::Contact& c) {
    if (c.other->compareTag("FinishRace")) GameManager1::Instance->LevelFailedBecause(LevelEnd::kRivalFirst);
}

void CCCClollll::describe(rt::TypeBuilder<CCCClollll>&) {}
