/*
 * Builds small scenes through the scene writer and checks the JSON that comes out. Ids returned
 * for roots and children are used to attach components and to form slash-separated paths, which a
 * small lookup then resolves in the written tree. Further cases cover refused names, rounding and
 * omitted defaults, the order of the top-level keys, and the bytes saved to disk.
 */
#include "kit/SceneWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include <unistd.h>

namespace scenekit {
namespace {

// Follows a path through the written object tree the way the scene loader resolves it.
const Json* find(const Json& scene, const std::string& path) {
    const Json* list = &scene["objects"];
    const Json* found = nullptr;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Clearing the last match makes a missing part end the search instead of returning its
        // parent.
        found = nullptr;
        if (!list) return nullptr;
        for (const Json& o : *list)
            if (o["name"] == part) {
                // A path can name only one object, so twins under one parent fail the test even
                // though the lookup would go on with the later one.
                EXPECT_EQ(found, nullptr) << "two objects named " << part;
                found = &o;
            }
        if (!found) return nullptr;
        // An object without children leaves no list, so any further path part yields null.
        list = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return found;
}

TEST(SceneWriter, ReferencesByPathReachTheObjectsWritten) {
    SceneWriter w;
    SceneWriter::Id town = w.root("Town");
    SceneWriter::Id street = w.child(town, "Street");
    SceneWriter::Id stop = w.child(street, "Stop");
    SceneWriter::Id other = w.child(w.root("Other"), "Stop"); // same name, other parent
    w.add(stop, "Marker", {{"id", 1}});
    w.add(other, "Marker", {{"id", 2}});
    SceneWriter::Id bus = w.root("Bus");
    w.add(bus, "Route", {{"stops", w.paths({stop, other})}, {"home", w.path(town)}});

    EXPECT_EQ(w.path(stop), "Town/Street/Stop");
    Json scene = w.toJson();
    const Json& route = find(scene, "Bus")->at("components").at(0);
    ASSERT_EQ(route["stops"].size(), 2u);
    // The ids 1 and 2 follow the order in which the stops were passed, so this checks the order of
    // the paths as well as their targets, and tells the two objects named Stop apart.
    int expected = 1;
    for (const Json& p : route["stops"]) {
        const Json* target = find(scene, p.get<std::string>());
        ASSERT_NE(target, nullptr) << p;
        EXPECT_EQ((*target)["components"][0]["id"], expected++);
    }
    EXPECT_NE(find(scene, route["home"].get<std::string>()), nullptr);
}

TEST(SceneWriter, RefusesNamesNoPathCouldReach) {
    SceneWriter w;
    SceneWriter::Id a = w.root("A");
    w.child(a, "B");
    EXPECT_THROW(w.child(a, "B"), std::runtime_error);
    EXPECT_THROW(w.root("A"), std::runtime_error);
    EXPECT_THROW(w.child(a, "B/C"), std::runtime_error);
    EXPECT_THROW(w.child(a, ""), std::runtime_error);
    // An id that was never handed out raises a different exception from a bad name.
    EXPECT_THROW(w.child(99, "C"), std::out_of_range);
}

TEST(SceneWriter, WritesOnlyWhatWasSetInAStableForm) {
    SceneWriter w;
    w.root("Plain");
    SceneWriter::Id moved = w.root("Moved");
    // Numbers are written to three decimals: 1.23456 becomes 1.235, and the tiny negatives round
    // to zero, which must appear as 0.0 and not -0.0.
    w.tag(moved, "Player").inactive(moved).position(moved, {-0.0004, 1.23456, 2}).rotation(moved, {0, -0.0001, 90});
    w.material({"Red", {1, 0, 0}});
    w.material({"Red", {0, 1, 0}, "stripes"}); // the first definition stands
    w.material({"Sky", {0.2, 0.4, 0.9}, "sky", true, V3{1, 1, 1}});
    w.sky("Sky");

    Json scene = w.toJson();
    EXPECT_EQ(scene["objects"][0], Json({{"name", "Plain"}}));
    EXPECT_EQ(scene["objects"][1].dump(), R"({"name":"Moved","tag":"Player","active":false,)"
                                          R"("position":[0.0,1.235,2.0],"rotation":[0.0,0.0,90.0]})");
    EXPECT_EQ(scene["materials"].dump(), R"([{"name":"Red","color":[1.0,0.0,0.0]},)"
                                         R"({"name":"Sky","color":[0.2,0.4,0.9],"pattern":"sky",)"
                                         R"("secondColor":[1.0,1.0,1.0],"emissive":true}])");
    // The "pictures" key appears only once a picture has been added, as the key list below shows.
    EXPECT_FALSE(scene.contains("pictures"));
    EXPECT_EQ(scene.dump().find("-0"), std::string::npos);

    w.picture("Bus0", "pictures/bus0.png");
    // A picture name reused for another file is refused, unlike a repeated material, where the
    // first one is kept.
    EXPECT_THROW(w.picture("Bus0", "pictures/other.png"), std::runtime_error);
    std::vector<std::string> keys;
    Json withPictures = w.toJson();
    for (auto& [k, v] : withPictures.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "sky", "materials", "pictures", "objects"}));
}

TEST(SceneWriter, SavesTheSceneAsCommittedAndReportsAFailedWrite) {
    SceneWriter w;
    w.add(w.root("A"), "Light", {{"intensity", 1.0}});
    // The process id keeps test processes running at the same time from writing to the same file.
    std::string file = testing::TempDir() + "scenekit_save_test_" + std::to_string(getpid()) + ".json";
    saveScene(w.toJson(), file);
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The saved text is indented by one space per level and ends with a newline.
    EXPECT_EQ(text, w.toJson().dump(1) + "\n");
    EXPECT_THROW(saveScene(w.toJson(), testing::TempDir() + "no/such/folder/x.json"), std::runtime_error);
    std::remove(file.c_str());
}

} // namespace
} // namespace scenekit
