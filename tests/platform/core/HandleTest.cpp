/*
 * Checks how Ref handles follow the lifetime of the objects and components they point at. The
 * tests build a Runtime, take handles, then end the target with destroy() plus a frame() or by
 * installing another scene, and look at the handle afterwards. A dead handle can be asked through
 * alive() and get(), while reaching through it with -> throws FatalError. The later tests cover
 * what surrounds those lifetimes: tag lookup, waking a new scene's roots, and refusing a scene
 * swap inside a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/internal/RuntimeInternal.h"

using namespace rt;

namespace {
struct Marker : Component {};

// The caller owns the scene until it hands it to installScene().
std::unique_ptr<Scene> sceneWith(const std::string& name, const std::string& object) {
    auto s = std::make_unique<Scene>(name);
    s->createRoot(object).addComponent<Marker>();
    return s;
}
} // namespace

TEST(HandleTest, DiesWithDestroyAtEndOfFrameOnly) {
    Runtime rt;
    SceneObject& o = rt.createObject("Bus1");
    Ref<SceneObject> ref(&o);
    // A second handle, to the component, shows that destroying the object takes its components
    // along.
    Ref<Marker> comp(&o.addComponent<Marker>());
    rt.destroy(o);
    EXPECT_TRUE(ref.alive()); // still there for the rest of the frame
    rt.frame(1.0 / 60);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(comp.alive());
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(HandleTest, UsingADeadHandleIsAFatalErrorNamingTheObject) {
    Runtime rt;
    Ref<SceneObject> ref(&rt.createObject("Bus1"));
    rt.destroy(*ref);
    rt.frame(1.0 / 60);
    try {
        ref->setActive(true);
        FAIL() << "expected FatalError";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("'Bus1'"), std::string::npos) << e.what();
    }
    // A handle that never pointed at anything throws the same error type as a dead one.
    Ref<SceneObject> empty;
    EXPECT_THROW(empty->name(), FatalError);
}

// The words are kept when a thing is described and put together when a message needs them: a
// component keeps the name its object had when it was attached, an object its latest name.
TEST(HandleTest, ADeadHandleNamesWhatItPointedAtAsItWasDescribed) {
    Runtime rt;
    SceneObject& bus = rt.createObject("Bus1");
    Ref<Marker> marker(&bus.addComponent<Marker>());
    // The rename falls between the two attachments, so marker must report 'Bus1' and later 'Bus2',
    // though both sat on one object.
    bus.setName("Bus2");
    Ref<SceneObject> object(&bus);
    Ref<Marker> later(&bus.addComponent<Marker>());
    rt.destroy(bus);
    rt.frame(1.0 / 60);
    auto messageOf = [](auto& ref) {
        try {
            ref->isEnabled();
        } catch (const FatalError& e) {
            return std::string(e.what());
        }
        // Reached only if nothing was thrown; the comparison then fails and shows this text.
        return std::string("no error");
    };
    EXPECT_EQ(messageOf(marker), "use of a handle to destroyed component Marker on object 'Bus1'");
    EXPECT_EQ(messageOf(later), "use of a handle to destroyed component Marker on object 'Bus2'");
    try {
        object->setActive(true);
        FAIL() << "expected FatalError";
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()), "use of a handle to destroyed object 'Bus2'");
    }
}

TEST(HandleTest, SceneChangeKillsItsObjectsButNotThePersistentOne) {
    Runtime rt;
    rt.installScene(sceneWith("One", "Level"));
    Ref<SceneObject> level(rt.activeScene().find("Level"));
    SceneObject& facade = rt.createObject("Facade");
    // Must come before the second installScene(), which destroys what the replaced scene still
    // holds.
    rt.keepAcrossLoads(facade);
    Ref<SceneObject> facadeRef(&facade);

    rt.installScene(sceneWith("Two", "Other"));
    EXPECT_FALSE(level.alive());
    EXPECT_TRUE(facadeRef.alive());
    // The same address means the object itself was carried over, not copied.
    EXPECT_EQ(rt.find("Facade"), &facade);
    EXPECT_EQ(rt.activeSceneName(), "Two");
}

TEST(HandleTest, FindWithTagSkipsInactiveObjectsAndInactiveParents) {
    Runtime rt;
    SceneObject& hidden = rt.createObject("Hidden");
    hidden.setTag("StartingPoint");
    hidden.setActive(false);
    SceneObject& parent = rt.createObject("Level0");
    parent.setActive(false);
    // Start0 stays active itself and only its parent is off, so checking an object's own flag
    // alone would wrongly find it.
    SceneObject& underInactive = parent.addChild("Start0");
    underInactive.setTag("StartingPoint");
    SceneObject& level1 = rt.createObject("Level1");
    SceneObject& visible = level1.addChild("Start1");
    visible.setTag("StartingPoint");

    EXPECT_EQ(rt.findWithTag("StartingPoint"), &visible);
    EXPECT_EQ(rt.findWithTag("startingpoint"), nullptr); // tags compare exactly
    parent.setActive(true);
    // Start0 and Start1 both qualify now; the one under the earlier created root is expected.
    EXPECT_EQ(rt.findWithTag("StartingPoint"), &underInactive);
}

TEST(HandleTest, ARootThatKeepsItselfAcrossLoadsDuringItsWakeLeavesTheOthersAwake) {
    struct Keeper : Component {
        // This takes the root out of the scene while its roots are being woken, so a walk by
        // position could step past Next.
        void wake() override { runtime().keepAcrossLoads(object()); }
    };
    struct Woken : Component {
        bool woke = false;
        void wake() override { woke = true; }
    };
    Runtime rt;
    auto s = std::make_unique<Scene>("S");
    s->createRoot("Facade").addComponent<Keeper>();
    Woken& next = s->createRoot("Next").addComponent<Woken>();
    rt.installScene(std::move(s));
    EXPECT_TRUE(next.woke);
    EXPECT_EQ(rt.persistentScene().find("Facade")->name(), "Facade");
}

TEST(HandleTest, ReplacingTheSceneInTheMiddleOfAFrameIsRefusedWithAClearError) {
    struct Loader : Component {
        // update() runs inside frame(), which makes this a swap in mid-frame.
        void update() override { runtime().installScene(std::make_unique<Scene>("Other")); }
    };
    Runtime rt;
    rt.createObject("L").addComponent<Loader>();
    try {
        rt.frame(1.0 / 60);
        FAIL() << "expected FatalError";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("requestLoad"), std::string::npos) << e.what();
    }
    // The refused scene "Other" must not have become the active one.
    EXPECT_EQ(rt.activeSceneName(), "");
    EXPECT_EQ(RuntimeInternal::currentOrNull(), &rt); // the frame's exit left the runtime as it found it
}
