#pragma once
// The route-mode level controller: sets the level up from the front end's selection, runs the
// 6 min 45 s count-down, answers the level scene's panel buttons and owns the two end states.
// The route missions and the traffic reach its fields through `Instance`.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Text.h"

class GameManager : public rt::Component {
public:
    // Class-wide: survive scene loads.
    static rt::Ref<GameManager> Instance;
    static bool m_startTimer; // the count-down runs while set; only reaching zero clears it

    // Scene references and values, in the order the level scenes list them.
    rt::Ref<rt::SceneObject> Env;
    std::vector<rt::Ref<rt::SceneObject>> Levels;
    std::vector<rt::Ref<rt::SceneObject>> PesMode;
    std::vector<rt::Ref<rt::SceneObject>> Bus;
    rt::Ref<rt::SceneObject> LevelCompeletePanal;
    rt::Ref<rt::SceneObject> LevelFailedPanal;
    rt::Ref<rt::SceneObject> LevelPausedPanal;
    rt::Ref<rt::SceneObject> InstructionPanal;
    rt::Ref<rt::SceneObject> Flicker;
    rt::Ref<rt::SceneObject> ActiveBus;
    rt::Ref<rt::SceneObject> BusController;
    rt::Ref<rt::SceneObject> MainDriveCam;
    rt::Ref<rt::SceneObject> TurnOFEng;
    rt::Ref<rt::SceneObject> TurnONEng;
    rt::Ref<rt::SceneObject> FuelPump;
    rt::Ref<rt::SceneObject> DoorOPCL;
    // The start point found at set-up; the start transform is StartingPoint->transform().
    rt::Ref<rt::SceneObject> StartingPoint;
    int levelno = 0;
    int Busno = 0;
    bool isComp = false;
    bool isFail = false;
    bool TOfE = false;          // set by the engine-stopped hook, never cleared within a level
    bool ButtonPressed = false; // set by DooorOpen, cleared by the pick-up sequence
    std::vector<std::string> Instruction;
    // The tank of the bus at each level's start (fuel units); empty: the buses keep what the
    // scene gives them. A level that tells the player the tank is low must start it low.
    std::vector<float> StartFuel;
    rt::Ref<rt::Animator> StartButton;
    rt::Ref<rt::AudioSource> MainSound;
    int m_seconds = 0;
    float m_leftTime = 0;
    int m_startingMinutes = 0;
    rt::Ref<rt::Text> m_timerLabel;
    rt::Ref<rt::Text> inst;
    int index = 0;
    std::vector<rt::Ref<rt::AudioClip>> Mp3333;
    rt::Ref<rt::AudioSource> aui;
    rt::Ref<rt::AudioSource> busHorn;
    // The failed panel's line saying why (empty in the scene; optional).
    rt::Ref<rt::Text> FailedReason;

    // Operations.
    void LevelComp();
    void LevelFailed();
    // LevelFailed with the reason its panel gives (a LevelEnd text); a plain LevelFailed gives none.
    void LevelFailedBecause(const std::string& why);
    void GameMangerUIFunc(std::string Btn_Name);
    void DooorOpen();
    void ChangingMp3();
    void horn();

    void start() override;  // level set-up
    void update() override; // count-down

    static void describe(rt::TypeBuilder<GameManager>& t);

private:
    std::string failWhy_; // the reason of the failure being handled
    int GetLeftMinutes();
    int GetLeftSeconds();
    void SetTopBanner(bool shown); // through the ad facade, when one exists

    // The count-down's label, written out again only when the minutes or seconds change (the
    // clock is put on the label every frame).
    std::string label_;
    int labelMinutes_ = -1, labelSeconds_ = -1;
};
