#pragma once
// The coin course's level controller: sets the level up from the selection (random sky, the
// bus's paint variant, the start point), runs the real-time start count-down with its pictures
// and sound, answers the panel buttons, owns the two end states and the two continues after a
// failure (for 50 coins, or free from the video button). The course reactions on the bus
// (CheckPointManager2) reach it through `Instance`.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/media/Material.h"
#include "platform/media/Picture.h"
#include "platform/physics/Fwd.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class GameManager2 : public rt::Component {
public:
    // Class-wide: survive scene loads.
    static rt::Ref<GameManager2> Instance;
    // The respawn point: the start point at set-up, then each checkpoint the bus enters.
    static rt::Ref<rt::SceneObject> Check;

    // Scene references and values, in the order the scene lists them.
    std::vector<rt::Ref<rt::SceneObject>> Levels;
    std::vector<rt::Ref<rt::Material>> SkyBoxes;
    rt::Ref<rt::SceneObject> Bus;
    rt::Ref<rt::SceneObject> LevelCompeletePanal;
    rt::Ref<rt::SceneObject> LevelFailedPanal;
    rt::Ref<rt::SceneObject> LevelPausedPanal;
    rt::Ref<rt::SceneObject> NoCashPanal;
    rt::Ref<rt::SceneObject> ActiveBus;
    rt::Ref<rt::SceneObject> MainDriveCam;
    rt::Ref<rt::SceneObject> SlowMoBuscam;
    rt::Ref<rt::SceneObject> StartingPoint;
    int levelno = 0;
    int Busno = 0;
    rt::Ref<rt::SceneObject> StartEng;
    bool isComp = false;
    bool isFail = false;
    rt::Ref<rt::Image> CountDown;
    rt::Ref<rt::Picture> Three, Two, One, Go;
    rt::Ref<rt::Text> m_Coin_Lable;
    // The six painted parts of the bus and its two wings.
    rt::Ref<rt::SceneObject> BusBody, BusD, BusUPTires, D02, D022, pintudepan;
    rt::Ref<rt::SceneObject> LW, RW;
    // Full material lists of the parts, per paint variant 1 to 3.
    std::vector<rt::Ref<rt::Material>> BusBody1, BusBody2, BusBody3;
    std::vector<rt::Ref<rt::Material>> BusD1, BusD2, BusD3;
    std::vector<rt::Ref<rt::Material>> BusUPTires1, BusUPTires2, BusUPTires3;
    std::vector<rt::Ref<rt::Material>> D021, D0221, D023;
    std::vector<rt::Ref<rt::Material>> pintudepan1, pintudepan2, pintudepan3;
    std::vector<rt::Ref<rt::Material>> Wings;
    std::vector<rt::Ref<rt::SceneObject>> FireWork1;
    // The failed panel's line saying why, the complete panel's line with what the coins paid,
    // and the opening card's words for the level (Opening, one per level, in OpeningText; the
    // card shows with the count-down). All optional.
    rt::Ref<rt::Text> FailedReason;
    rt::Ref<rt::Text> Earned;
    rt::Ref<rt::Text> OpeningText;
    std::vector<std::string> Opening;

    // Operations.
    void LevelComp();
    void LevelFailed();
    // LevelFailed with the reason its panel gives (a LevelEnd text); a plain LevelFailed gives none.
    void LevelFailedBecause(const std::string& why);
    // The complete panel's words for a payment: "+ $60 for 30 coins".
    static std::string EarnedText(int64_t cash, int coins);
    void GameMangerUIFunc(std::string Btn_Name);
    void Coinsss();
    void VideoRD();
    // The video button: asks the ad facade for a rewarded video where one is ready, then
    // grants the free continue whatever the video does.
    void AskForVideo();
    rt::Sequence StartLevels();
    rt::Sequence NoCash();

    void start() override; // level set-up

    static void describe(rt::TypeBuilder<GameManager2>& t);

private:
    std::string failWhy_; // the reason of the failure being handled
    void Paint();
    void StartEngine();
    void StartMusic();
    void PutBusAtCheck();
    rt::RigidBody& BusBodyOf();
    void SetTopBanner(bool shown); // through the ad facade, when one exists

    // A completion pays once: the finish can be entered twice and each entry calls LevelComp.
    bool paid_ = false;
};
