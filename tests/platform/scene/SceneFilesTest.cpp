/*
 * Writes small scene lists and scene files under a temporary root and checks how they become
 * scenes, first through SceneFiles alone and then through a Runtime that uses it as its source.
 * The list decides which names can be built and gives each its build index by position; the
 * scene's own file is read after that lookup. A component that counts its wakes shows that
 * building runs nothing and that a failed load leaves the running scene as it was.
 */
#include "platform/scene/SceneFiles.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/scene/SceneTestFiles.h"

namespace {

// Counts every wake, so a test can tell whether anything of a scene ever ran.
struct Waker : rt::Component {
    // Static, so the count is shared by all tests in the process and SetUp() has to put it back to
    // 0.
    static inline int wakes = 0;
    int level = 0;
    void wake() override { ++wakes; }
    // Lets a scene file set level by name. Its int type is what makes the string "high" in kBad an
    // error.
    static void describe(rt::TypeBuilder<Waker>& t) { t.field("level", &Waker::level); }
};

// Level 1 differs from the member's default of 0, so reading back 1 proves that the field was set
// from the file.
const char* kGood = R"({"format": 1, "objects": [{"name": "Keeper", "components": [{"type": "Waker", "level": 1}]}]})";
// Its first object is fine; the error comes only when the fields are set.
const char* kBad = R"({"format": 1, "objects": [{"name": "Early", "components": [{"type": "Waker"}]},
                                                {"name": "Late", "components": [{"type": "Waker", "level": "high"}]}]})";

class SceneFilesTest : public scenetest::TempRoot {
protected:
    // This override replaces the base version, so TempRoot's has to be called by hand.
    void SetUp() override {
        TempRoot::SetUp();
        registry_.add<Waker>("Waker");
        Waker::wakes = 0;
    }
    // Uses a new SceneFiles for each call, so a list read earlier cannot affect the result.
    // Returns "" when the list is accepted; an exception of another type escapes and fails the
    // test.
    std::string listError() {
        rt::SceneFiles files(root(), registry_);
        try {
            files.loadList();
        } catch (const rt::SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
    // Belongs to the fixture, so it outlives the SceneFiles and Runtime objects that are local to
    // the tests.
    rt::TypeRegistry registry_;
};

TEST_F(SceneFilesTest, BadSceneListsAreRejectedWithTheReason) {
    EXPECT_EQ(listError(), "scenes/scenes.json: no such file");
    {
        // Loading by position reads the list first and reports why it cannot.
        rt::Runtime runtime;
        runtime.setSceneSource(std::make_unique<rt::SceneFiles>(root(), registry_));
        runtime.requestLoad(0);
        runtime.frame(1.0 / 60);
        // The failure does not come out of frame() as an exception but is kept here; value_or()
        // covers the case where no error was stored.
        EXPECT_EQ(runtime.lastLoadError().value_or(""), "scenes/scenes.json: no such file");
    }
    // Each text is paired with a part of the message it must cause. In the first, the stray comma
    // is column 16, so the parser gives up at the closing bracket in column 17.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"scenes\": [\"A\",]}", "scenes/scenes.json: invalid JSON: parse error at line 1, column 17"},
        {R"(["A"])", "expected {\"scenes\": [\"Name\", ...]}"},
        {R"({"scenes": ["A"], "start": 0})", "unknown key 'start'"},
        {R"({"scenes": []})", "the scene list is empty"},
        {R"({"scenes": ["A", 3]})", "scenes[1]: expected a scene name"},
        {R"({"scenes": ["A", "B", "A"]})", "scenes[2]: 'A' is listed twice (also at position 0)"},
        {R"({"scenes": ["levels/A"]})", "scenes[0]: 'levels/A' is not a scene name"},
        {R"({"scenes": [".."]})", "scenes[0]: '..' is not a scene name"},
        {R"({"scenes": ["..\\secret"]})", "is not a scene name"},
        {R"({"scenes": [""]})", "scenes[0]: '' is not a scene name"},
    };
    for (auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        write("scenes/scenes.json", text);
        std::string got = listError();
        EXPECT_NE(got.find(message), std::string::npos) << "got: " << got;
    }
}

TEST_F(SceneFilesTest, ScenesAreBuiltByListedNameWithTheirBuildIndex) {
    write("scenes/scenes.json", R"({"scenes": ["Menu", "Good", "Ghost"]})");
    write("scenes/Good.json", kGood);
    write("scenes/Menu.json", R"({"format": 1, "objects": []})");
    write("Good.json", kGood); // outside scenes/: never reachable by name

    rt::SceneFiles files(root(), registry_);
    auto scene = files.build("Good"); // reads the list on first use
    // Ghost counts although it has no file: reading the list does not look for the scene files.
    EXPECT_EQ(files.sceneCount(), 3);
    EXPECT_EQ(files.sceneName(0), "Menu");
    EXPECT_EQ(files.sceneName(3), "");
    EXPECT_EQ(files.sceneName(-1), "");
    EXPECT_EQ(scene->name(), "Good");
    EXPECT_EQ(scene->buildIndex(), 1);
    ASSERT_NE(scene->find("Keeper"), nullptr);
    EXPECT_EQ(scene->find("Keeper")->getComponent<Waker>()->level, 1);

    // Compares the whole message, unlike the list cases above. ADD_FAILURE() does not throw, so
    // the names after a wrongly built one are still tried.
    auto expectError = [&](const std::string& name, const std::string& message) {
        try {
            files.build(name);
            ADD_FAILURE() << name << " built";
        } catch (const rt::SceneLoadError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    };
    // The first two fail at the list lookup, so '../Good' is refused even though Good.json does
    // exist in the root. Ghost is listed and fails later, when its file is opened.
    expectError("Missing", "scenes/scenes.json: no scene named 'Missing' in the list");
    expectError("../Good", "scenes/scenes.json: no scene named '../Good' in the list");
    expectError("Ghost", "scenes/Ghost.json: no such file");

    // A broken list on reload keeps the list that was read before.
    write("scenes/scenes.json", R"({"scenes": ["Menu", "Menu"]})");
    EXPECT_THROW(files.loadList(), rt::SceneLoadError);
    EXPECT_EQ(files.sceneCount(), 3);

    // A file given by path is named after its stem and has a build index only if that name is listed.
    auto loose = files.buildFromFile((root_ / "Good.json").string());
    EXPECT_EQ(loose->buildIndex(), 1);
    // No file exists at this path; it serves to name the scene after its stem.
    auto text = files.buildFromText(R"({"format": 1, "objects": []})", "tools/Preview.json");
    EXPECT_EQ(text->name(), "Preview");
    EXPECT_EQ(text->buildIndex(), -1);
    EXPECT_EQ(Waker::wakes, 0); // built scenes are detached: nothing runs
}

TEST_F(SceneFilesTest, FailedLoadLeavesTheRunningSceneAlive) {
    write("scenes/scenes.json", R"({"scenes": ["Good", "Bad"]})");
    write("scenes/Good.json", kGood);
    write("scenes/Bad.json", kBad);

    rt::Runtime runtime;
    runtime.setSceneSource(std::make_unique<rt::SceneFiles>(root(), registry_));
    runtime.loadSceneNow(0);
    ASSERT_EQ(runtime.activeSceneName(), "Good");
    // alive() follows this one object, so it can tell a scene that was kept from one rebuilt with
    // an object of the same name.
    rt::Ref<rt::SceneObject> keeper = runtime.find("Keeper");
    ASSERT_TRUE(keeper.alive());
    EXPECT_EQ(Waker::wakes, 1);

    runtime.requestLoad("Bad");
    runtime.frame(1.0 / 60);
    ASSERT_TRUE(runtime.lastLoadError().has_value());
    EXPECT_EQ(*runtime.lastLoadError(),
              "scenes/Bad.json: object 'Late' component 'Waker' field 'level': expected a whole number");
    EXPECT_EQ(runtime.activeSceneName(), "Good");
    EXPECT_TRUE(keeper.alive());
    EXPECT_TRUE(keeper->activeInHierarchy());
    EXPECT_EQ(Waker::wakes, 1); // not even the good half of Bad.json woke

    // Position 1 is Bad, so loading by position must fail on the same file as loading by name.
    runtime.requestLoad(1);
    runtime.frame(1.0 / 60);
    EXPECT_NE(runtime.lastLoadError()->find("scenes/Bad.json"), std::string::npos);
    // An immediate load throws to its caller, whereas a requested one leaves its error in
    // lastLoadError().
    EXPECT_THROW(runtime.loadSceneNow("Bad"), rt::SceneLoadError);
    EXPECT_TRUE(keeper.alive());

    // And a good load after the failures goes through.
    runtime.requestLoad("Good");
    runtime.frame(1.0 / 60);
    // A load that succeeds also clears the error left by the earlier ones.
    EXPECT_FALSE(runtime.lastLoadError().has_value());
    // Loading the scene that is already running still replaces it: the old Keeper is gone, and the
    // new one's wake brings the count from 1 to 2.
    EXPECT_FALSE(keeper.alive());
    EXPECT_EQ(Waker::wakes, 2);
}

TEST(SceneFilesRoot, DefaultRootIsTheSourceTree) {
    // CMakeLists.txt serves as the mark of the source tree, so this test needs that tree to be
    // present where it runs.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(rt::SceneFiles::defaultRoot()) / "CMakeLists.txt"));
}

} // namespace
