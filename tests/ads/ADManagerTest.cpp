/*
 * Checks that one ad facade lives through scene loads and that its nine banner slots act
 * independently. The first group loads scenes that each bring a facade of their own and looks at
 * which one remains, in the active or the persistent scene. The second group hands the facade a
 * fake network and runs each slot through a table of member pointers, so creation, showing and
 * hiding are checked by the same loops. Slots must be created before show and hide calls have any
 * effect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/FakeBanners.h"
#include "levels/TestScenes.h"
#include "platform/core/Runtime.h"

namespace {

// Length of one frame in seconds, at 60 frames a second.
constexpr double kDt = 1.0 / 60.0;

// Every scene of the list carries its own facade object, as the game's scenes do.
class ADManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scenes = std::make_unique<TestScenes>();
        auto withFacade = [](rt::Scene& s) {
            // The game ID records the scene a facade came from, so a test can tell the surviving
            // first one from a later copy.
            s.createRoot("Ads").addComponent<ADManager>().gameID = "from " + s.name();
        };
        scenes->add("Menu", withFacade);
        scenes->add("GamePlay", withFacade);
        rt.setSceneSource(std::move(scenes));
    }
    void load(const std::string& name) {
        // The request is carried out by the frame that follows, so both belong together.
        rt.requestLoad(name);
        rt.frame(kDt);
    }
    // Looks in both scenes, because the surviving facade sits in the persistent scene while a copy
    // arrives in the active one.
    size_t facadeCount() {
        size_t n = 0;
        for (rt::Scene* s : {&rt.activeScene(), &rt.persistentScene()})
            s->forEachObject([&](rt::SceneObject& o) { n += o.getComponents<ADManager>().size(); });
        return n;
    }

    rt::Runtime rt;
};

TEST_F(ADManagerTest, TheFirstFacadeSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    load("Menu");
    rt::Ref<ADManager> first = ADManager::Instance(rt);
    ASSERT_TRUE(first.alive());
    FakeBannerNetwork network;
    // Slots with one banner showing give the facade some state, which the loads below must leave
    // alone.
    first->CreateBannerSlots(network);
    first->ShowBannerTopLeftSmall();

    load("GamePlay");
    // Returning to Menu brings a copy with the same game ID as the first facade, so the check by
    // reference below matters as well as the one by name.
    load("Menu");
    load("Menu");
    rt.frame(kDt); // the last copy goes at the end of this frame
    EXPECT_TRUE(ADManager::Instance(rt) == first);
    EXPECT_EQ(first->gameID, "from Menu");
    EXPECT_EQ(facadeCount(), 1u);
    EXPECT_TRUE(first->bannerTopLeftSmall->isShown()) << "banners and their visibility unchanged";
    EXPECT_FALSE(first->bannerTopRightSmall->isShown());
    // Still the nine banners made above: no scene load had any made again.
    EXPECT_EQ(network.made.size(), 9u);
}

// Global because the components that count are made inside the scene's setup function, out of the
// test's reach. It outlives a test, so the test sets it back to 0 before loading.
int startsOnTheFacadeObject = 0;
struct Starts : rt::Component {
    void start() override { ++startsOnTheFacadeObject; }
};

TEST_F(ADManagerTest, ACopysObjectStopsAtOnceSoNothingElseOnItRuns) {
    auto scenes = std::make_unique<TestScenes>();
    scenes->add("Menu", [](rt::Scene& s) {
        rt::SceneObject& ads = s.createRoot("Ads");
        ads.addComponent<ADManager>();
        // Shares its object with the facade and comes after it, so its start shows whether the
        // object was still running once the facade had woken.
        ads.addComponent<Starts>();
    });
    rt.setSceneSource(std::move(scenes));
    startsOnTheFacadeObject = 0;
    load("Menu");
    load("Menu");
    load("Menu");
    // Three loads make three objects with a Starts on each, yet only one start is counted.
    EXPECT_EQ(startsOnTheFacadeObject, 1) << "only the first facade's object ever runs";
    rt.frame(kDt); // the last copy goes at the end of this frame
    EXPECT_EQ(facadeCount(), 1u);
}

TEST_F(ADManagerTest, InstanceBeforeTheFacadeWokeFindsItAndTheFacadeThenKeepsItself) {
    // An object that asks for the facade in its own wake, ahead of the facade's.
    struct EarlyCaller : rt::Component {
        rt::Ref<ADManager> seen;
        void wake() override { seen = ADManager::Instance(runtime()); }
    };
    auto scene = std::make_unique<rt::Scene>("Menu");
    // Created ahead of the facade's object, so that its wake comes first and Instance has to find
    // a facade that has not woken yet.
    auto& caller = scene->createRoot("Caller").addComponent<EarlyCaller>();
    scene->createRoot("Ads").addComponent<ADManager>();
    rt.installScene(std::move(scene));
    rt.frame(kDt);

    rt::Ref<ADManager> seen = caller.seen; // the caller goes with its scene
    ASSERT_TRUE(seen.alive());
    EXPECT_TRUE(ADManager::Instance(rt) == seen);
    // Being found early must not keep the facade from moving to the persistent scene, where scene
    // loads do not reach it.
    EXPECT_TRUE(seen->object().scene() == &rt.persistentScene());
    // Brings in a second facade, which must give way to the one found early.
    load("GamePlay");
    rt.frame(kDt);
    EXPECT_TRUE(seen.alive());
    EXPECT_TRUE(ADManager::Instance(rt) == seen);
}

TEST_F(ADManagerTest, InstanceIsEmptyWhenNoFacadeExists) {
    // The facade of an earlier run is dead, which counts as none.
    EXPECT_FALSE(ADManager::Instance(rt).alive());
    // A scene with no facade in it, so that after the dead facade of an earlier run the case of
    // none at all is checked too.
    rt.installScene(std::make_unique<rt::Scene>("Bare"));
    EXPECT_FALSE(ADManager::Instance(rt).alive());
}

// ---- banner slots ---------------------------------------------------------------------------------

struct SlotCase {
    const char* name;
    // Pointers to members, so that one row names a slot, its identifier field and its two
    // operations, and a loop can apply them to whichever facade a test has made.
    std::unique_ptr<rt::AdBanner> ADManager::*slot;
    std::string ADManager::*id;
    rt::AdBanner::Size size;
    rt::AdBanner::Position position;
    void (ADManager::*show)();
    void (ADManager::*hide)();
};

using S = rt::AdBanner::Size;
using P = rt::AdBanner::Position;
using A = ADManager;
// In the order the slots are created.
const SlotCase kSlots[] = {
    {"SmartTop", &A::bannerSmartTop, &A::bannerSmartID, S::Standard, P::Top, &A::ShowSmartTopBanner,
     &A::HideSmartTopBanner},
    {"BottomLeftSmall", &A::bannerBottomLeftSmall, &A::bannerBottomLeftSmallAU, S::Standard, P::BottomLeft,
     &A::ShowBannerBottomLeftSmall, &A::HideBannerBottomLeftSmall},
    {"BottomRightSmall", &A::bannerBottomRightSmall, &A::bannerBottomRightSmallAU, S::Standard, P::BottomRight,
     &A::ShowBannerBottomRightSmall, &A::HideBannerBottomRightSmall},
    {"TopLeftSmall", &A::bannerTopLeftSmall, &A::bannerTopLeftSmallAU, S::Standard, P::TopLeft,
     &A::ShowBannerTopLeftSmall, &A::HideBannerTopLeftSmall},
    {"TopRightSmall", &A::bannerTopRightSmall, &A::bannerTopRightSmallAU, S::Standard, P::TopRight,
     &A::ShowBannerTopRightSmall, &A::HideBannerTopRightSmall},
    {"BottomLeftLarge", &A::bannerBottomLeftLarge, &A::bannerBottomLeftLargeAU, S::MediumRectangle, P::BottomLeft,
     &A::ShowBannerBottomLeftLarge, &A::HideBannerBottomLeftLarge},
    {"BottomRightLarge", &A::bannerBottomRightLarge, &A::bannerBottomRightLargeAU, S::MediumRectangle,
     P::BottomRight, &A::ShowBannerBottomRightLarge, &A::HideBannerBottomRightLarge},
    {"TopLeftLarge", &A::bannerTopLeftLarge, &A::bannerTopLeftLargeAU, S::MediumRectangle, P::TopLeft,
     &A::ShowBannerTopLeftLarge, &A::HideBannerTopLeftLarge},
    {"TopRightLarge", &A::bannerTopRightLarge, &A::bannerTopRightLargeAU, S::MediumRectangle, P::TopRight,
     &A::ShowBannerTopRightLarge, &A::HideBannerTopRightLarge},
};

// A facade with a fake network and no scenes. These tests run no frame, so the slots come only
// from their own CreateBannerSlots calls.
class BannerSlotTest : public ::testing::Test {
protected:
    rt::Runtime rt;
    ADManager& ads = rt.createObject("Ads").addComponent<ADManager>();
    FakeBannerNetwork network;

    // Calls one of the facade's operations through a member pointer from the table.
    void call(void (ADManager::*op)()) { std::invoke(op, ads); }
};

TEST_F(BannerSlotTest, CallsBeforeTheSlotsExistDoNothingAndTheSlotsThenStartHidden) {
    for (const SlotCase& c : kSlots) {
        call(c.show);
        call(c.hide);
        // The last call before creation is a show, so a facade that remembered early calls would
        // bring this banner up once the slots exist.
        call(c.show);
    }
    ads.HideAllBanner();
    EXPECT_FALSE(ads.BannerSlotsCreated());

    ads.CreateBannerSlots(network);
    // A fake banner starts out shown, so this passes only if creating the slots also hides each
    // one.
    for (const SlotCase& c : kSlots) EXPECT_FALSE((ads.*c.slot)->isShown()) << c.name;
}

TEST_F(BannerSlotTest, SlotsAreMadeInOrderWithTheirIdentifierSizeAndPositionAndLoadedOnce) {
    int n = 0;
    // Gives each slot its own identifier, unit-0 to unit-8, before creation reads them; a swapped
    // pair would then show up below.
    for (const SlotCase& c : kSlots) ads.*c.id = std::string("unit-") + std::to_string(n++);
    ads.CreateBannerSlots(network);
    ASSERT_EQ(network.made.size(), std::size(kSlots));
    for (size_t i = 0; i < std::size(kSlots); ++i) {
        const SlotCase& c = kSlots[i];
        FakeBanner* made = network.made[i];
        // The slot must hold the very banner made at this place in the order. The network keeps
        // plain pointers, valid as long as the facade's slots own the banners.
        EXPECT_EQ((ads.*c.slot).get(), made) << c.name;
        EXPECT_EQ(made->adUnitId, "unit-" + std::to_string(i)) << c.name;
        EXPECT_EQ(made->size, c.size) << c.name;
        EXPECT_EQ(made->position, c.position) << c.name;
        EXPECT_EQ(made->loads, 1) << c.name;
    }
}

TEST_F(BannerSlotTest, EachOperationShowsAndHidesOnlyItsOwnSlot) {
    ads.CreateBannerSlots(network);
    for (const SlotCase& c : kSlots) {
        call(c.show);
        call(c.show); // showing a shown banner changes nothing
        // Each round ends with its slot hidden again, so exactly the current one should be showing
        // here. Comparing row addresses gives the expected value.
        for (const SlotCase& other : kSlots)
            EXPECT_EQ((ads.*other.slot)->isShown(), &other == &c) << c.name << " vs " << other.name;
        call(c.hide);
        EXPECT_FALSE((ads.*c.slot)->isShown()) << c.name;
    }
}

TEST_F(BannerSlotTest, HideAllBannerHidesEverySlot) {
    ads.CreateBannerSlots(network);
    ads.HideAllBanner(); // all hidden already: nothing changes
    // Shows all nine first, so that the second HideAllBanner has something to hide in each slot.
    for (const SlotCase& c : kSlots) call(c.show);
    ads.HideAllBanner();
    for (const SlotCase& c : kSlots) EXPECT_FALSE((ads.*c.slot)->isShown()) << c.name;
}

} // namespace
