#pragma once
// A mode-1 level button: open or locked by "LevelsUnlocked", once, when its panel is first shown.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/Picture.h"
#include "platform/scene/Fwd.h"

class LevelUnlock : public rt::Component {
public:
    rt::Ref<rt::Picture> Locked; // for the scene's look; the gate does not use it
    std::string nam;             // the button object's name: its level index
    int levelnum = 0;

    void start() override;
    static void describe(rt::TypeBuilder<LevelUnlock>& t);
};
