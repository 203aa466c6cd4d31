// The GamePlay scene as the route builder makes it from the committed description.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "builders/route/GamePlayBuilder.h"
#include "builders/route/RouteLevels.h"

namespace scenekit::route {
namespace {

class GamePlayScene : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scene_ = new Json(GamePlayBuilder(RouteLevels::load(SCENEKIT_ROUTE_DESCRIPTION)).build());
    }
    static void TearDownTestSuite() {
        delete scene_;
        scene_ = nullptr;
    }
    static const Json& scene() { return *scene_; }

private:
    static Json* scene_;
};

Json* GamePlayScene::scene_ = nullptr;

// Every string held anywhere in a component: references to objects are among them.
void collectStrings(const Json& j, std::set<std::string>& out) {
    if (j.is_string()) out.insert(j.get<std::string>());
    if (j.is_structured())
        for (const Json& v : j) collectStrings(v, out);
}

void collectReferences(const Json& objects, std::set<std::string>& out) {
    for (const Json& o : objects) {
        if (o.contains("components")) collectStrings(o["components"], out);
        if (o.contains("children")) collectReferences(o["children"], out);
    }
}

// Objects that hold nothing (no components, children or tag) and that no field names are
// left-overs: the game can neither find them nor use them.
void findStrays(const Json& objects, const std::string& parent, const std::set<std::string>& refs,
                std::vector<std::string>& strays) {
    for (const Json& o : objects) {
        std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
        bool empty = !o.contains("components") && !o.contains("children") && !o.contains("tag");
        if (empty && !refs.count(path)) strays.push_back(path);
        if (o.contains("children")) findStrays(o["children"], path, refs, strays);
    }
}

TEST_F(GamePlayScene, HoldsNoObjectThatNothingUsesOrFinds) {
    std::set<std::string> refs;
    collectReferences(scene()["objects"], refs);
    std::vector<std::string> strays;
    findStrays(scene()["objects"], "", refs, strays);
    EXPECT_TRUE(strays.empty()) << "first of " << strays.size() << " empty, unreferenced objects: " << strays.front();
}

} // namespace
} // namespace scenekit::route
