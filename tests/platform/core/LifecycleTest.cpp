/*
 * Logs each lifecycle hook as a line of text in one shared list and compares that list with the
 * expected order. Recorder writes its id and the hook's name, so several objects can be told apart
 * in one log. Waking and enabling happen when a scene is installed or an object is activated;
 * start, update and late update belong to the frame, and removal comes at its end. Tests that care
 * only about later frames run one frame first and clear the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"

using namespace rt;

namespace {

// Shared by all tests in this program, so the fixture empties it before each one; otherwise events
// of an earlier test would show up in the comparisons.
std::vector<std::string> events;

struct Recorder : Component {
    std::string id;
    // Optional: a Recorder without a target only logs its start.
    Ref<SceneObject> activateOnStart;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void wake() override { events.push_back(id + ".wake"); }
    void enabled() override { events.push_back(id + ".enabled"); }
    void start() override {
        events.push_back(id + ".start");
        if (activateOnStart) activateOnStart->setActive(true);
    }
    void update() override { events.push_back(id + ".update"); }
    void lateUpdate() override { events.push_back(id + ".late"); }
    void disabled() override { events.push_back(id + ".disabled"); }
    void destroyed() override { events.push_back(id + ".destroyed"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    Runtime rt;
};

// An event that did not happen counts as later than every one that did. The left side of an
// EXPECT_LT on two indexes must therefore have happened for the check to pass.
size_t indexOf(const std::string& e) {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i] == e) return i;
    return SIZE_MAX;
}

} // namespace

TEST_F(LifecycleTest, AllWakesBeforeAnyStartAndActivatedDuringStartStartsInSamePhase) {
    auto scene = std::make_unique<Scene>("S");
    SceneObject& a = scene->createRoot("A");
    SceneObject& b = scene->createRoot("B");
    SceneObject& c = scene->createRoot("C");
    // Switched off before the scene is installed, so C gets neither wake nor enabled with the
    // others.
    c.setActive(false);
    a.addComponent<Recorder>("a").activateOnStart = &c;
    b.addComponent<Recorder>("b");
    c.addComponent<Recorder>("c");
    rt.installScene(std::move(scene));

    // Wake and enabled come as a pair for each object, and no start has run yet: that waits for
    // the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a.wake", "a.enabled", "b.wake", "b.enabled"}));
    rt.frame(1.0 / 60);
    // c was activated inside a.start: it wakes then and starts in the same start phase, before
    // anyone's first update.
    EXPECT_LT(indexOf("c.start"), indexOf("a.update"));
    EXPECT_LT(indexOf("c.wake"), indexOf("c.start"));
    EXPECT_LT(indexOf("b.start"), indexOf("a.update"));
    EXPECT_LT(indexOf("a.update"), indexOf("a.late"));
    EXPECT_NE(indexOf("c.update"), SIZE_MAX);
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationDoesNotWakeOrStartAgain) {
    SceneObject& parent = rt.createObject("P");
    SceneObject& child = parent.addChild("Child");
    child.addComponent<Recorder>("k");
    rt.frame(1.0 / 60);
    events.clear();

    // Only the parent's own flag changes. The child keeps activeSelf but is no longer active in
    // the hierarchy, and that is enough to disable its components.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    rt.frame(1.0 / 60);
    parent.setActive(true);
    rt.frame(1.0 / 60);
    // The frame run while the parent was off adds nothing. Coming back gives enabled and then
    // normal frame work, with no second wake or start.
    EXPECT_EQ(events, (std::vector<std::string>{"k.disabled", "k.enabled", "k.update", "k.late"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsBeforeItsFirstUpdate) {
    struct Activator : Component {
        Ref<SceneObject> target;
        void update() override {
            // Runs again in the second frame, where the target is already active; the expected
            // list shows that this adds no second enabled event.
            if (target) target->setActive(true);
        }
    };
    SceneObject& late = rt.createObject("Late");
    late.setActive(false);
    late.addComponent<Recorder>("l");
    rt.createObject("A").addComponent<Activator>().target = &late;
    rt.frame(1.0 / 60);
    // The start phase of this frame was over when the object was activated. It gets no late update
    // either, since no frame work comes before start.
    EXPECT_EQ(events, (std::vector<std::string>{"l.wake", "l.enabled"}));
    rt.frame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"l.wake", "l.enabled", "l.start", "l.update", "l.late"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameWorkButWakes) {
    auto scene = std::make_unique<Scene>("S");
    auto& r = scene->createRoot("A").addComponent<Recorder>("a");
    // Waking depends on the object being active, not on the component being enabled, so a.wake is
    // still expected.
    r.setEnabled(false);
    rt.installScene(std::move(scene));
    rt.frame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.wake"}));
    // The start that was held back is still owed and runs in the next frame, before the first
    // update.
    r.setEnabled(true);
    rt.frame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.wake", "a.enabled", "a.start", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, DestroyRemovesAtEndOfFrame) {
    struct SelfDestroyer : Component {
        void update() override { runtime().destroy(object()); }
    };
    SceneObject& o = rt.createObject("Doomed");
    o.addComponent<Recorder>("d");
    o.addComponent<SelfDestroyer>();
    Ref<SceneObject> handle(&o);
    // The child is never destroyed by name; it has to go together with its parent.
    SceneObject& child = o.addChild("Kid");
    Ref<SceneObject> kid(&child);
    rt.frame(1.0 / 60);
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(kid.alive());
    // lateUpdate still ran in the frame of the destroy; disabled and destroyed came after it.
    EXPECT_EQ(events, (std::vector<std::string>{"d.wake", "d.enabled", "d.start", "d.update", "d.late", "d.disabled",
                                                "d.destroyed"}));
    EXPECT_EQ(rt.activeScene().rootCount(), 0u);
}

namespace {

// Frame hooks reached in the ways a type can have them: its own, a base's between it and
// Component, a private override, or none (the frame loop then leaves the type out).
struct OnlyLate : Component {
    void start() override { events.push_back("late-only.start"); }
    void lateUpdate() override { events.push_back("late-only.late"); }
};
struct Updater : Component {
    void update() override { events.push_back(label() + ".update"); }
    // Virtual, so that the update inherited by InheritsUpdate logs that type's own label.
    virtual std::string label() const { return "updater"; }
};
struct InheritsUpdate : Updater {
    std::string label() const override { return "inherits"; }
};
class PrivateUpdate : public Component {
    void update() override { events.push_back("private.update"); }
};
struct NoHooks : Component {
    void start() override { events.push_back("none.start"); }
};

// Checked while compiling, because a type judged wrongly here would be left out of the frame loop
// and its hook would not run.
static_assert(!overridesUpdate<NoHooks>() && !overridesLateUpdate<NoHooks>());
static_assert(overridesUpdate<InheritsUpdate>() && !overridesLateUpdate<InheritsUpdate>());
static_assert(overridesUpdate<PrivateUpdate>() && overridesLateUpdate<OnlyLate>());

} // namespace

TEST_F(LifecycleTest, FrameHooksRunForTypesThatHaveThemInStartOrder) {
    SceneObject& o = rt.createObject("O");
    o.addComponent<NoHooks>();
    o.addComponent<OnlyLate>();
    o.addComponent<InheritsUpdate>();
    o.addComponent<PrivateUpdate>();
    o.addComponent<Recorder>("r");
    rt.frame(1.0 / 60);
    // Drops the start events of the first frame, so that only a plain update and late update pass
    // is compared.
    events.clear();
    rt.frame(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"inherits.update", "private.update", "r.update", "late-only.late", "r.late"}));

    // One that stops and runs again keeps its place in the order; one added later comes last.
    o.component(2).setEnabled(false);
    // Component 2, counted from 0, is InheritsUpdate. This frame runs without it, so it has really
    // stopped before it is enabled again.
    rt.frame(1.0 / 60);
    o.component(2).setEnabled(true);
    rt.createObject("P").addComponent<Updater>();
    events.clear();
    rt.frame(1.0 / 60);
    rt.frame(1.0 / 60);
    // After its pause InheritsUpdate runs behind PrivateUpdate and the Recorder, although it ran
    // before both in the first list. Updater, added after it was enabled again, follows it. Two
    // frames are compared to show that the new order holds.
    EXPECT_EQ(events, (std::vector<std::string>{"private.update", "r.update", "inherits.update", "updater.update",
                                                "late-only.late", "r.late", "private.update", "r.update",
                                                "inherits.update", "updater.update", "late-only.late", "r.late"}));
}
