#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/ActorsTypes.h"
#include "platform/scene/TypeRegistry.h"

// What the level scenes write for each actor: a misspelt field here fails every scene load.
TEST(ActorsTypesTest, SceneFilesReachEveryEditorFieldAndOperationByName) {
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
        std::vector<std::string> operations;
    };
    const Expected expected[] = {
        {"WayPointScript",
         {"MovToW", "LookAtPoint", "Distence", "Speed", "Count", "MoveToward", "MoveToward1"},
         {"PessengerMoveMent", "PessengerMoveMent1"}},
        {"PessengerAi", {"Distence", "Speed", "MoveToward", "MovToW"}, {"PessengerMoveMent"}},
        {"AI", {}, {}},
        {"RockFalling", {"Rocks"}, {}},
        {"OrbitCamera", {"target", "distance", "height", "speed"}, {}},
    };
    rt::TypeRegistry r;
    registerActorsTypes(r);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.type);
        const rt::TypeInfo* info = r.find(e.type);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->fields.size(), e.fields.size());
        for (auto& f : e.fields) EXPECT_NE(info->field(f), nullptr) << f;
        for (auto& o : e.operations) EXPECT_NE(info->operation(o), nullptr) << o;
        // The walkers' animator is found at start, never read from the scene.
        EXPECT_EQ(info->field("ani"), nullptr);
    }
}
