#pragma once
// The hurdle course's level controller: sets the level up from the front end's selection (a
// random sky and floor, the bus in the chosen paint, the level's music, the bus at the start
// point), starts the engine after a short real-time pause, answers the panel buttons and owns
// the two end states. The course handlers reach its fields through `Instance`.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Material.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Text.h"

class GameManager1 : public rt::Component {
public:
    using Materials = std::vector<rt::Ref<rt::Material>>;

    // Class-wide: survives scene loads.
    static rt::Ref<GameManager1> Instance;
    // The garage offers three buses for this mode; each is a paint variant of the one bus.
    static constexpr int kPaintVariants = 3;

    // Scene references and values, in the order the level scene lists them.
    rt::Ref<rt::SceneObject> Env;
    std::vector<rt::Ref<rt::SceneObject>> Levels;
    std::vector<rt::Ref<rt::SceneObject>> LevelsPar; // finish celebrations, shown by the course
    Materials SkyBoxes;
    Materials M1; // floor materials
    rt::Ref<rt::SceneObject> Bus;
    rt::Ref<rt::SceneObject> LevelCompeletePanal;
    rt::Ref<rt::SceneObject> LevelFailedPanal;
    rt::Ref<rt::SceneObject> LevelPausedPanal;
    rt::Ref<rt::SceneObject> ActiveBus;
    rt::Ref<rt::SceneObject> MainDriveCam;
    rt::Ref<rt::SceneObject> StartingPoint; // found at set-up
    int levelno = 0;
    int Busno = 0;
    bool isComp = false;
    bool isFail = false;
    rt::Ref<rt::AudioSource> MainSound;
    rt::Ref<rt::SceneObject> Floor;
    rt::Ref<rt::SceneObject> StartEng; // carries the dashboard's start/stop-engine button
    std::vector<rt::Ref<rt::AudioClip>> MS;
    // The bus parts the paint variant repaints, and their material lists per variant.
    rt::Ref<rt::SceneObject> BusBody, BusD, BusUPTires, D02, D022, pintudepan;
    Materials BusBody1, BusBody2, BusBody3, BusD1, BusD2, BusD3, BusUPTires1, BusUPTires2, BusUPTires3, D021, D0221,
        D023, pintudepan1, pintudepan2, pintudepan3;
    // The failed panel's line saying why (optional), and the opening card: shown from the
    // start, its words for the level (Opening, one per level) in OpeningText, hidden a few real
    // seconds after the engine has started (all optional).
    rt::Ref<rt::Text> FailedReason;
    rt::Ref<rt::SceneObject> OpeningPanel;
    rt::Ref<rt::Text> OpeningText;
    std::vector<std::string> Opening;

    void LevelComp();
    void LevelFailed();
    // LevelFailed with the reason its panel gives (a LevelEnd text); a plain LevelFailed gives none.
    void LevelFailedBecause(const std::string& why);
    void GameMangerUIFunc(std::string Btn_Name);
    rt::Sequence StartLevels();

    void start() override; // level set-up

    static void describe(rt::TypeBuilder<GameManager1>& t);

private:
    std::string failWhy_; // the reason of the failure being handled
    void Paint();
    void SetTopBanner(bool shown); // through the ad facade, when one exists
};
