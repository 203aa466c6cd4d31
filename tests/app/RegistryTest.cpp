/*
 * Adds each type in the registry to a bare object by its registered name and checks that the
 * component made leads back to the same entry and reports that name.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/scene/TypeRegistry.h"

TEST(RegistryTest, EveryRegisteredTypeCanBeAddedToAnObjectUnderItsName) {
    rt::TypeRegistry r;
    registerAllTypes(r);
    ASSERT_FALSE(r.names().empty());
    for (const std::string& name : r.names()) {
        const rt::TypeInfo* info = r.find(name);
        ASSERT_NE(info, nullptr) << name;
        rt::SceneObject o("O", nullptr);
        rt::Component& c = info->addTo(o);
        EXPECT_EQ(r.typeOf(c), info) << name;
        EXPECT_EQ(c.typeName(), name) << "the C++ class and its scene name differ";
    }
}
