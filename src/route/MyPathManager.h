#pragma once
// The route of a mode-1 level as a chain of checkpoints. Exactly one checkpoint, the next one to
// reach, is active; passing it destroys it and activates the one after. The chain advances by
// index, whichever volume the bus entered.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/Fwd.h"

class MyPathManager : public rt::Component {
public:
    static rt::Ref<MyPathManager> Instance;

    // Per level, the checkpoint group: its children, in child order, are the checkpoints. (The
    // field only shares its name with the bus's component.)
    std::vector<rt::Ref<rt::SceneObject>> CheckPointManager;
    std::vector<rt::Ref<rt::SceneObject>> CkManagerChild; // run time: this level's chain
    int Count = 0;  // index of the active checkpoint
    int Count1 = 0; // number of checkpoints in the chain
    int Count2 = 0; // the level

    void GoToNextCheckPoint();

    // The chain is built when the scene loads, before any start.
    void wake() override;
    static void describe(rt::TypeBuilder<MyPathManager>& t);
};
