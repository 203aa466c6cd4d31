#include "route/MyPathManager.h"

#include "frontend/Modes.h"
#include "platform/core/ListEntry.h"
#include "platform/core/Runtime.h"
#include "platform/scene/TypeRegistry.h"

rt::Ref<MyPathManager> MyPathManager::Instance;

void MyPathManager::wake() {
    Count = 0;
    Count1 = 0;
    Count2 = Modes::Route().SelectedLevel(runtime());
    if (!Instance) Instance = this;

    rt::SceneObject& group = *rt::listEntry(CheckPointManager, Count2, "MyPathManager.CheckPointManager");
    CkManagerChild.assign(group.childCount(), nullptr);
    for (size_t i = 0; i < group.childCount(); ++i) {
        CkManagerChild[i] = &group.child(i);
        group.child(i).setActive(false);
        ++Count1;
    }
    // A group without children leaves an empty chain rather than reading past its end.
    if (Count1 > 0) CkManagerChild[0]->setActive(true);
}

void MyPathManager::GoToNextCheckPoint() {
    // At the last checkpoint the chain stays where it is. (">=" rather than "==" so that an
    // empty chain, Count1 = 0, is also left alone.)
    if (Count >= Count1 - 1) return;
    runtime().destroy(*CkManagerChild[Count]);
    ++Count;
    CkManagerChild[Count]->setActive(true);
}

void MyPathManager::describe(rt::TypeBuilder<MyPathManager>& t) {
    t.field("CheckPointManager", &MyPathManager::CheckPointManager);
    t.field("CkManagerChild", &MyPathManager::CkManagerChild);
    t.field("Count", &MyPathManager::Count);
    t.field("Count1", &MyPathManager::Count1);
    t.field("Count2", &MyPathManager::Count2);
}
