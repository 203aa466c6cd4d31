#pragma once
// A front-end scene built in code: every panel, the two garage lists with camera spots and
// prices, the garage controls, the cash label and the music, wired into one MenuManager; and
// a scene list around it ("Start", "Menu", "Loading" and the three level scenes, empty) so
// loads by name and by position can be seen.
#include <memory>
#include <string>
#include <vector>

#include "frontend/BusStats.h"
#include "frontend/GarageCard.h"
#include "frontend/MenuManager.h"
#include "levels/TestScenes.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"

class MenuTestScene {
public:
    static constexpr double kDt = 1.0 / 60.0;
    static inline const std::vector<std::string> kModeOneBuses = {"CityBus", "Coach", "Double", "Artic"};
    static inline const std::vector<std::string> kSharedBuses = {"Racer", "Hover", "Rocket"};
    static inline const std::vector<int> kPrices = {0, 8000, 15000, 25000};
    static inline const std::vector<int> kPrices1 = {0, 6000, 12000};

    MenuTestScene() {
        auto scenes = std::make_unique<TestScenes>();
        for (const char* name : {"Start", "Menu", "Loading", "GamePlay", "SampleScene1", "SampleScene2"}) {
            if (std::string(name) == "Menu") scenes->add(name, [this](rt::Scene& s) { build(s); });
            else scenes->add(name, [](rt::Scene&) {});
        }
        rt.setSceneSource(std::move(scenes));
    }

    // Loads the front end, as the app does, and runs its first frame.
    MenuManager& start() {
        rt.loadSceneNow("Menu");
        rt.frame(kDt);
        return *menu;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    void seconds(double s) { frames(int(s / kDt + 0.5)); }
    // Calls a button's operation the way a click does: in the UI phase of a frame.
    template <class F> void click(F f) {
        rt.queueClick([this, f] { f(*menu); });
        rt.frame(kDt);
    }
    bool shown(const rt::Ref<rt::SceneObject>& o) const { return o->activeSelf(); }

    rt::Runtime rt{{}, std::make_unique<rt::MemoryStore>()};
    MenuManager* menu = nullptr;
    GarageCard* card = nullptr; // its stats: bus i of a list is (60 + 10 i) km/h, 2 km/h more in mode 3

private:
    rt::AudioClip music_{"menu_music", 30};

    void build(rt::Scene& s) {
        rt::SceneObject& canvas = s.createRoot("Canvas");
        rt::SceneObject& showroom = s.createRoot("Showroom");
        rt::SceneObject& camera = s.createRoot("MainCam");
        rt::SceneObject& host = s.createRoot("MenuManager");
        auto& m = host.addComponent<MenuManager>();
        auto panel = [&](const char* name, bool on) {
            rt::SceneObject& p = canvas.addChild(name);
            p.setActive(on);
            return rt::Ref<rt::SceneObject>(&p);
        };
        m.MainCanvas = panel("MainCanvas", true);
        m.ModePanal = panel("ModePanal", false);
        m.CarSelection = panel("CarSelection", false);
        m.LevelPanel = panel("LevelPanel", false);
        m.LevelPanel1 = panel("LevelPanel1", false);
        m.LevelPanel2 = panel("LevelPanel2", false);
        m.Loading = panel("Loading", false);
        m.CashPanal = panel("CashPanal", false);
        m.PP = panel("PricePanel", false);
        m.Env = panel("Env", false);
        m.Sel = &m.CarSelection->addChild("Select").addComponent<rt::Button>();
        rt::SceneObject& buy = m.CarSelection->addChild("Buy");
        buy.addComponent<rt::Button>();
        m.Bu = &buy;
        m.Left = &m.CarSelection->addChild("Left").addComponent<rt::Button>();
        m.Right = &m.CarSelection->addChild("Right").addComponent<rt::Button>();
        m.P1 = &m.PP->addChild("Price").addComponent<rt::Text>();
        m.Cash = &canvas.addChild("Cash").addComponent<rt::Text>();
        m.Soun = &host.addComponent<rt::AudioSource>();
        m.Soun->clip = &music_;
        // Buses 10 m apart along +X, each camera spot 8 m in front of its bus.
        auto list = [&](const std::vector<std::string>& names, double z, std::vector<rt::Ref<rt::SceneObject>>& buses,
                        std::vector<rt::Ref<rt::SceneObject>>& spots) {
            for (size_t i = 0; i < names.size(); ++i) {
                rt::SceneObject& bus = showroom.addChild(names[i]);
                bus.transform().setLocalPosition({float(i) * 10, 0, float(z)});
                bus.setActive(false);
                buses.emplace_back(&bus);
                rt::SceneObject& spot = showroom.addChild(names[i] + "Spot");
                spot.transform().setLocalPosition({float(i) * 10, 2, float(z) - 8});
                spot.transform().setLocalEulerAngles({10, float(i), 0});
                spots.emplace_back(&spot);
            }
        };
        list(kModeOneBuses, 0, m.CarSel, m.CamPos);
        list(kSharedBuses, 40, m.CarSel1, m.CamPos1);
        m.Price = kPrices;
        m.Price1 = kPrices1;
        m.MainCam = &camera;
        m.Distance = 1;
        m.RateUrl = "https://example.com/store/busgame";
        m.PPUrl = "https://example.com";
        m.MoreUrl = "https://example.com/store/maker";
        rt::SceneObject& cardObject = m.CarSelection->addChild("Card");
        auto& c = cardObject.addComponent<GarageCard>();
        c.BusName = &cardObject.addChild("BusName").addComponent<rt::Text>();
        c.Mark = &cardObject.addChild("Mark").addComponent<rt::Text>();
        for (int k = 0; k < GarageCard::kStatCount; ++k) {
            rt::SceneObject& row = cardObject.addChild("Row" + std::to_string(k));
            c.Values.emplace_back(&row.addChild("Value").addComponent<rt::Text>());
            c.Bars.emplace_back(&row.addChild("Fill").addComponent<rt::Panel>());
        }
        auto stats = [&](std::vector<rt::Ref<BusStats>>& list, size_t count, float extra) {
            for (size_t i = 0; i < count; ++i) {
                auto& s = cardObject.addChild("Stats" + std::to_string(i)).addComponent<BusStats>();
                s.maxSpeedKmh = 60 + 10 * float(i) + extra;
                list.emplace_back(&s);
            }
        };
        stats(c.Stats, kModeOneBuses.size(), 0);
        stats(c.Stats1, kSharedBuses.size(), 0);
        stats(c.Stats2, kSharedBuses.size(), 2);
        m.Card = &c;
        card = &c;
        menu = &m;
    }
};
