/*
 * Maps a zone's kind to the LevelEnd text for the failed panel; the match is exact, so "Water"
 * gets the off-the-course text.
 */
#include "courses/FailZone.h"

#include "levels/LevelEnd.h"
#include "platform/scene/TypeRegistry.h"

const char* FailZone::Reason(const std::string& kind) {
    if (kind == "water") return LevelEnd::kInTheWater;
    if (kind == "gap") return LevelEnd::kIntoTheGap;
    if (kind == "drop") return LevelEnd::kOverTheEdge;
    return LevelEnd::kOffTheCourse;
}

void FailZone::describe(rt::TypeBuilder<FailZone>& t) { t.field("kind", &FailZone::kind); }
