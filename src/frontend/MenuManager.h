#pragma once
// The front end's controller: main menu, mode selection, garage and the level starts of the
// level selections, one per mode (frontend/Modes.h). The level and bus it chooses go into the
// running game's selection (progress/Selection.h), which the level scene reads.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Fwd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class GarageCard;
struct Mode;

class MenuManager : public rt::Component {
public:
    // Panels.
    rt::Ref<rt::SceneObject> LevelPanel;  // mode-1 level selection
    rt::Ref<rt::SceneObject> LevelPanel1; // mode-2 level selection
    rt::Ref<rt::SceneObject> LevelPanel2; // mode-3 level selection
    rt::Ref<rt::SceneObject> MainCanvas;
    rt::Ref<rt::SceneObject> CarSelection; // the garage
    rt::Ref<rt::SceneObject> ModePanal;
    rt::Ref<rt::SceneObject> Loading;
    // The loading panel's tip, and its words per mode in the order of Modes::All(): for keys,
    // and for a touch screen (all optional; a mode without one keeps the label's words).
    rt::Ref<rt::Text> LoadingHint;
    std::vector<std::string> LoadingTips, LoadingTouchTips;
    rt::Ref<rt::SceneObject> CashPanal;    // not enough cash
    // The showroom.
    std::vector<rt::Ref<rt::SceneObject>> CarSel;  // garage buses of mode 1
    std::vector<rt::Ref<rt::SceneObject>> CarSel1; // garage buses of modes 2 and 3
    std::vector<rt::Ref<rt::SceneObject>> CamPos;  // one camera spot per bus of CarSel
    std::vector<rt::Ref<rt::SceneObject>> CamPos1; // one camera spot per bus of CarSel1
    rt::Ref<rt::SceneObject> MainCam;
    rt::Ref<rt::SceneObject> Env;
    std::vector<int> Price;  // dollars, per bus of CarSel
    std::vector<int> Price1; // dollars, per bus of CarSel1
    int CarIndex = 0;        // bus on display for mode 1
    int CarIndex1 = 0;       // bus on display for modes 2 and 3
    int Distance = 1;        // arrival radius of the camera glide, world units
    // Garage controls.
    rt::Ref<rt::Button> Sel;
    rt::Ref<rt::SceneObject> Bu;
    rt::Ref<rt::Button> Left;
    rt::Ref<rt::Button> Right;
    rt::Ref<rt::AudioSource> Soun;
    rt::Ref<rt::Text> Cash;
    rt::Ref<rt::Text> P1;
    rt::Ref<rt::SceneObject> PP; // price panel
    rt::Ref<GarageCard> Card;    // name, marks and stats of the bus on display (optional)
    // The main menu's Music On and Off ("Sound", "Sound1"): the one that holds is lit (optional).
    rt::Ref<rt::Button> MusicOnButton;
    rt::Ref<rt::Button> MusicOffButton;
    bool M1 = false, M2 = false, M3 = false; // the mode the garage serves
    // The pages "Rate", "PP" and "More" open: this game's store page, the maker's page and the
    // maker's games. Scene settings; only http and https addresses are ever opened.
    std::string RateUrl;
    std::string PPUrl;
    std::string MoreUrl;

    // Saved keys created when missing, first buses owned, mode flags cleared. Runs when the
    // front-end scene loads, before any other front-end work.
    void MenuStartDefaults();

    // Buttons.
    void MainMenuFunc(std::string name);
    void BackPressOperation();
    void LevelSelectioBack();
    void CarSelectioBack();
    void ModeSelectioBack();
    void Level(int n);
    void Level1(int n);
    void Level2(int n);
    void CarSelFun(std::string name);
    void Selection1(std::string name);
    void CarSelect();
    void CarSelect1();
    void CarSelect2();

    // A bus's ownership key: its display object's name followed by "IsUnLock".
    static std::string OwnershipKey(const rt::SceneObject& bus);
    // Whether a level start is under way (its loading panel up, its scene about to load).
    bool LevelStarting() const { return levelStarting_; }
    bool Gliding() const { return MoveTo || MoveTo1; }

    void wake() override;
    void start() override;
    void update() override;
    static void describe(rt::TypeBuilder<MenuManager>& t);

private:
    // One garage list with its camera spots, prices, index on display and saved index.
    struct Garage {
        std::vector<rt::Ref<rt::SceneObject>>& buses;
        std::vector<rt::Ref<rt::SceneObject>>& spots;
        std::vector<int>& prices;
        int& index;
        bool& moveTo;
        const char* savedIndexKey;
        const char* listName;
        const Mode* mode; // the mode it serves (the glide needs none)
    };
    Garage Mode1Garage(const Mode* m = nullptr);
    Garage SharedGarage(const Mode* m = nullptr);
    Garage GarageOf(const Mode& m);
    void OpenGarage(const Mode& m);
    void SelectOrBuy(const Mode& m, const std::string& name);
    void GarageEntry(Garage g);
    void BrowseStep(Garage g, bool up);
    void DisplayRefresh(Garage g);
    void ShowCard(Garage g);
    void Purchase(Garage g);
    void Glide(Garage g);
    bool Owned(const rt::SceneObject& bus);
    void StartLevel(const Mode& m, int n);
    void ShowTip(const Mode& m);
    rt::Sequence LevelSequence(std::string scene);
    rt::Sequence BannerSequence();
    void OpenPage(const std::string& url);
    void HideAllBuses();
    void ShowMusicState();
    void ClearModeFlags();

    bool MoveTo = false;  // camera glide towards a spot of CamPos
    bool MoveTo1 = false; // camera glide towards a spot of CamPos1
    bool levelStarting_ = false;
};
