/*
 * Pairs each component class with its scene-file name; renaming a class must leave its string
 * unchanged.
 */
#include "levels/HurdleTypes.h"

#include "courses/CCCClollll.h"
#include "courses/CheckPointManager1.h"
#include "levels/GameManager1.h"
#include "platform/scene/TypeRegistry.h"

void registerHurdleTypes(rt::TypeRegistry& r) {
    r.add<GameManager1>("GameManager1");
    r.add<CheckPointManager1>("CheckPointManager1");
    r.add<CCCClollll>("CCCClollll");
}
