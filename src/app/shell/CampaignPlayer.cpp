// The campaign player: the whole game through the front end's buttons.
//
// Sections:
//   reading        what the player sees: levels open, cash, the garages and their prices
//   drive          one frame: an ad, a level under the level autopilot, or the menus
//   menus          main menu, mode selection, level selection
//   garage         buy, browse, select
//   reports        progress lines, the summary, failure
#include "app/shell/CampaignPlayer.h"

#include <algorithm>
#include <ostream>

#include "frontend/MenuManager.h"
#include "frontend/Modes.h"
#include "platform/adnetworks/AdDisplay.h"
#include "platform/core/Outcome.h"
#include "platform/core/Runtime.h"
#include "platform/core/Store.h"
#include "platform/ui/Button.h"

namespace shell {

namespace {

// Appended, not `"$" + std::string`: GCC 12 takes that sum for an overlapping copy where it
// inlines it and warns (-Wrestrict).
std::string Dollars(int64_t amount) {
    std::string text = "$";
    text += std::to_string(amount);
    return text;
}

} // namespace

// The stream is kept by pointer and must outlive the player. It may be null: reports then go to
// the trace only.
CampaignPlayer::CampaignPlayer(std::ostream* progress) : progress_(progress) {}

// ---- reading ----------------------------------------------------------------------------------

bool CampaignPlayer::playable(rt::Runtime& rt, const Mode& m) const {
    // Without a scene source no mode is playable, so targetMode finds nothing and the campaign
    // finishes as soon as the menus run.
    const rt::SceneSource* source = rt.sceneSource();
    if (!source) return false;
    for (int i = 0; i < source->sceneCount(); ++i)
        if (source->sceneName(i) == m.scene) return true;
    return false;
}

// The result doubles as the name of the next level's button: a stored 3 means levels 0 to 2 are
// done and button "3" comes next. A stored value outside 0 to levelCount is pulled back to the
// nearer end.
int CampaignPlayer::completed(rt::Runtime& rt, const Mode& m) const {
    // The unlock key is the highest open level: every level below it is complete, and it goes
    // one past the last level when that one is.
    return std::clamp(int(rt.store().read(m.unlockKey)), 0, m.levelCount);
}

// A fresh snapshot on each call, so a purchase shows only in the next one. The three lists grow
// together, and one index means the same bus in all of them. A bus without a price entry counts as
// costing 0.
CampaignPlayer::Garage CampaignPlayer::garageOf(rt::Runtime& rt, const MenuManager& menu, const Mode& m) const {
    const bool route = m.garage == GarageList::Route;
    const auto& buses = route ? menu.CarSel : menu.CarSel1;
    const auto& prices = route ? menu.Price : menu.Price1;
    Garage g;
    for (size_t i = 0; i < buses.size(); ++i) {
        if (!buses[i].alive()) continue;
        g.names.push_back(buses[i]->name());
        g.prices.push_back(i < prices.size() ? prices[i] : 0);
        g.owned.push_back(rt.store().read(MenuManager::OwnershipKey(*buses[i])) == 1);
    }
    g.shown = route ? menu.CarIndex : menu.CarIndex1;
    return g;
}

// Gives -1 when every bus is owned or the garage is empty. The strict comparison keeps the first
// of equals: unowned buses at 500, 300 and 300 give index 1.
int CampaignPlayer::cheapestForSale(const Garage& g) const {
    int best = -1;
    for (size_t i = 0; i < g.names.size(); ++i)
        if (!g.owned[i] && (best < 0 || g.prices[i] < g.prices[size_t(best)])) best = int(i);
    return best;
}

// The second pass ignores the cash: a bus that is still too dear keeps its mode a target, and the
// garage step then decides whether it can be bought. -1 means nothing is left to do.
int CampaignPlayer::targetMode(rt::Runtime& rt, const MenuManager& menu) const {
    const auto& all = Modes::All();
    // First every level, mode by mode; then the buses still for sale.
    for (size_t i = 0; i < all.size(); ++i)
        if (playable(rt, all[i]) && completed(rt, all[i]) < all[i].levelCount) return int(i);
    for (size_t i = 0; i < all.size(); ++i)
        if (playable(rt, all[i]) && cheapestForSale(garageOf(rt, menu, all[i])) >= 0) return int(i);
    return -1;
}

bool CampaignPlayer::allDone(rt::Runtime& rt, const MenuManager& menu) const { return targetMode(rt, menu) < 0; }

// ---- drive ------------------------------------------------------------------------------------

void CampaignPlayer::drive(rt::Runtime& rt) {
    // Finished and failed are final: later frames change nothing.
    if (state_ != State::Playing) return;
    const double now = rt.time().realTime();
    // Under a full-screen ad the player waits, and closes it once it has played out.
    if (rt::AdDisplay* ads = rt.findSystem<rt::AdDisplay>(); ads && ads->interstitial().shown) {
        // The input is emptied so that no driving reaches the game under the ad. The phase clock
        // is not stopped, so time spent here counts towards the level and menu limits.
        rt.input().clear();
        if (ads->interstitial().playedOut()) ads->closeInterstitial();
        return;
    }

    const auto& all = Modes::All();
    bool levelScene = false;
    for (const Mode& m : all) levelScene |= rt.activeSceneName() == m.scene;
    if (levelScene) {
        // The first frame in a level scene restarts the clock that the level limit is measured
        // from.
        if (!inLevel_) {
            inLevel_ = true;
            levelOver_ = false;
            phaseSince_ = now;
        }
        // Outcome counts its reports, and remembering the count handles each one once. Only the
        // first report of a level ends it; later ones are marked as seen and otherwise ignored.
        if (auto* outcome = rt.findSystem<rt::Outcome>(); outcome && outcome->reports() > seenReports_) {
            seenReports_ = outcome->reports();
            if (!levelOver_) {
                levelOver_ = true;
                levelEnded(rt, outcome->latest() == rt::Outcome::Result::Completed);
                // levelEnded may have failed the campaign, and then no further press is wanted.
                if (state_ != State::Playing) return;
                nextPressAt_ = now + 1.0; // a moment on the complete panel, as a player would
            }
        }
        if (!levelOver_) {
            if (now - phaseSince_ > kLevelLimit) {
                fail(rt, "did not end within " + std::to_string(int(kLevelLimit)) + " s");
                return;
            }
            levelPilot_.drive(rt);
            return;
        }
        rt.input().clear();
        // Pressed only after a level the campaign itself started. A click that is ignored leaves
        // nextPressAt_ alone, so the next frame tries again.
        if (now >= nextPressAt_ && playingMode_ >= 0 && press(rt, kNextButton))
            nextPressAt_ = now + kPressInterval;
        return;
    }
    // Zero stands for a menu clock that has not started. A start at time 0 is therefore stored as
    // 1e-9, or it would look unset on the next frame.
    if (inLevel_ || phaseSince_ == 0) {
        inLevel_ = false;
        phaseSince_ = now > 0 ? now : 1e-9;
    }
    MenuManager* menu = rt.findObjectOfType<MenuManager>();
    if (!menu || !menu->running()) return; // the title or a loading screen
    // Waiting here comes before the limit check, so a level that is slow to start is not taken for
    // menus that stopped answering.
    if (menu->LevelStarting()) return;
    if (now - phaseSince_ > kMenuLimit) {
        fail(rt, "the menus stopped answering on the way to the next level");
        return;
    }
    if (now < nextPressAt_) return;
    menus(rt, *menu);
}

// ---- menus ------------------------------------------------------------------------------------

void CampaignPlayer::menus(rt::Runtime& rt, MenuManager& menu) {
    const auto& all = Modes::All();
    if (!toldModes_) {
        toldModes_ = true;
        for (const Mode& m : all)
            if (!playable(rt, m))
                say(rt, std::string(m.button) + ": not yet (" + m.scene + " is not in the scene list), skipped",
                    {{"step", "skip"}, {"mode", m.button}, {"scene", m.scene}});
    }
    // This runs before the check for completion, so the last purchase is reported ahead of the
    // summary. The name is cleared even when the bus is still not owned: nothing is reported then,
    // and the garage step may try again.
    if (!pendingBuy_.empty() && garageMode_ >= 0) {
        // The purchase a "Buy" asked for, told once the garage shows it owned.
        Garage g = garageOf(rt, menu, all[size_t(garageMode_)]);
        const int64_t cash = rt.store().read("Cash");
        for (size_t i = 0; i < g.names.size(); ++i)
            if (g.names[i] == pendingBuy_ && g.owned[i])
                say(rt, "bought " + g.names[i] + " for " + Dollars(g.prices[i]) + ", cash " + Dollars(cash),
                    {{"step", "buy"}, {"bus", g.names[i]}, {"price", g.prices[i]}, {"cash", cash}});
        pendingBuy_.clear();
    }
    if (allDone(rt, menu)) {
        finish(rt, menu);
        return;
    }
    // Not -1 here, since allDone has just ruled that out, so it can index the modes below.
    const int target = targetMode(rt, menu);
    const double now = rt.time().realTime();
    auto pressed = [&](const std::string& path) {
        if (press(rt, path)) nextPressAt_ = now + kPressInterval;
    };

    // The panels are tested in a fixed order and at most one button is pressed per call. The cash
    // panel comes first, so it is dismissed before any other panel is acted on.
    if (menu.CashPanal.alive() && menu.CashPanal->activeSelf()) return pressed("Canvas/CashPanal/Skip");
    if (menu.MainCanvas->activeSelf()) return pressed("Canvas/MainCanvas/Play");
    if (menu.ModePanal->activeSelf()) {
        // Remembered because the garage step needs to know which mode's bus list and prices apply.
        garageMode_ = target;
        return pressed(std::string("Canvas/ModePanal/") + all[size_t(target)].button);
    }
    if (menu.CarSelection->activeSelf()) {
        // The garage was opened without the campaign choosing a mode, so it goes back to pass
        // through the mode selection.
        if (garageMode_ < 0) return pressed("Canvas/CarSelection/Back");
        return garage(rt, menu, garageMode_);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const Mode& m = all[i];
        const rt::SceneObject* panel = rt.find(std::string("Canvas/") + m.levelPanel);
        if (!panel || !panel->activeSelf()) continue;
        const std::string back = std::string("Canvas/") + m.levelPanel + "/Back";
        // Another mode is next, or this one's garage has a bus the cash now buys, or no bus of
        // this garage was selected in this run: back to the mode selection.
        Garage g = garageOf(rt, menu, m);
        // With 5000 in cash and the cheapest unowned bus at 4000, the player turns back to buy it
        // before the next level. chosenGarage_ holds the garage, not the mode, so modes that share
        // one need only a single selection.
        int forSale = cheapestForSale(g);
        bool buy = forSale >= 0 && rt.store().read("Cash") >= g.prices[size_t(forSale)];
        if (int(i) != target || buy || chosenGarage_ != int(m.garage)) return pressed(back);
        int level = completed(rt, m);
        if (press(rt, std::string("Canvas/") + m.levelPanel + "/" + std::to_string(level))) {
            // Recorded only when the click took effect, because the level reports and failure
            // messages name the level from these.
            playingMode_ = int(i);
            playingLevel_ = level;
            nextPressAt_ = now + kPressInterval;
        }
        return;
    }
}

// ---- garage -----------------------------------------------------------------------------------

void CampaignPlayer::garage(rt::Runtime& rt, MenuManager& menu, int mode) {
    if (menu.Gliding()) return; // the arrows wait for the camera
    const Mode& m = Modes::All()[size_t(mode)];
    const double now = rt.time().realTime();
    Garage g = garageOf(rt, menu, m);
    const int64_t cash = rt.store().read("Cash");
    // Takes one step along the shorter way round the ring of buses. With 5 buses, 1 shown and 4
    // wanted, right is 3 steps and left is 2, so it presses Left. The second modulo keeps a
    // negative difference in range: from 3 to 0, -3 becomes 2 and it presses Right.
    auto browseTo = [&](int want) {
        const int n = int(g.names.size());
        int right = ((want - g.shown) % n + n) % n;
        if (press(rt, right <= n - right ? "Canvas/CarSelection/Right" : "Canvas/CarSelection/Left"))
            nextPressAt_ = now + kPressInterval;
    };

    int forSale = cheapestForSale(g);
    // Buying comes before selecting. Checking the cheapest bus is enough: if the cash does not
    // cover it, it covers no other.
    if (forSale >= 0 && cash >= g.prices[size_t(forSale)]) {
        if (g.shown != forSale) return browseTo(forSale);
        if (press(rt, "Canvas/CarSelection/Buy")) {
            pendingBuy_ = g.names[size_t(forSale)];
            nextPressAt_ = now + kPressInterval;
        }
        return;
    }
    // A bus is selected only while this mode still has levels to play.
    if (completed(rt, m) < m.levelCount) {
        // The best bus owned: the dearest, the later of two at one price.
        int best = -1;
        for (size_t i = 0; i < g.names.size(); ++i)
            if (g.owned[i] && (best < 0 || g.prices[i] >= g.prices[size_t(best)])) best = int(i);
        if (best < 0) return fail(rt, std::string(m.button) + ": no bus owned in its garage");
        if (g.shown != best) return browseTo(best);
        if (press(rt, "Canvas/CarSelection/Select")) {
            chosenGarage_ = int(m.garage);
            chosenBus_ = g.names[size_t(best)];
            nextPressAt_ = now + kPressInterval;
        }
        return;
    }
    // The mode's levels are complete and even its cheapest unowned bus costs more than the cash,
    // so the run ends as failed with both amounts in the message.
    if (forSale >= 0)
        return fail(rt, "every level is complete, but " + g.names[size_t(forSale)] + " costs " +
                            Dollars(g.prices[size_t(forSale)]) + " and the cash is " + Dollars(cash));
    // Nothing left to buy or play for this mode, so it returns to let another be chosen.
    if (press(rt, "Canvas/CarSelection/Back")) nextPressAt_ = now + kPressInterval;
}

bool CampaignPlayer::press(rt::Runtime& rt, const std::string& path) {
    // As a player's click: a button that is hidden or greyed out ignores it, and the campaign
    // tries again on a later frame.
    rt::SceneObject* o = rt.find(path);
    // A missing object or one without a Button gives false, just like an ignored click. In the
    // menus a wrong path therefore shows up only when the menu limit runs out.
    rt::Button* b = o ? o->getComponent<rt::Button>() : nullptr;
    return b && b->click();
}

// ---- reports ----------------------------------------------------------------------------------

void CampaignPlayer::levelEnded(rt::Runtime& rt, bool completedLevel) {
    // A level the campaign did not start leaves playingMode_ at -1; the first mode then stands in,
    // to keep the index valid.
    const Mode& m = Modes::All()[size_t(std::max(playingMode_, 0))];
    const int64_t cash = rt.store().read("Cash");
    std::string what = std::string(m.button) + " level " + std::to_string(playingLevel_);
    // One word is enough, because fail puts the mode, level and bus in front of it. Returning here
    // also keeps levelsPlayed_ a count of completed levels only.
    if (!completedLevel) return fail(rt, "failed");
    ++levelsPlayed_;
    say(rt, what + " with " + chosenBus_ + ": completed, cash " + Dollars(cash),
        {{"step", "level"}, {"mode", m.button}, {"level", playingLevel_}, {"bus", chosenBus_}, {"outcome", "completed"},
         {"cash", cash}});
}

// The fields are taken by value because the line is appended to them as "text". The flush makes
// progress visible while the run is still going.
void CampaignPlayer::say(rt::Runtime& rt, const std::string& line, rt::TraceFields fields) {
    if (progress_) *progress_ << "campaign: " << line << '\n' << std::flush;
    fields.emplace_back("text", line);
    rt.trace().event("campaign", fields);
}

void CampaignPlayer::finish(rt::Runtime& rt, MenuManager& menu) {
    std::string modesText;
    int owned = 0, buses = 0;
    // Several modes can share a garage, and these flags count each garage once: two modes on one
    // garage of 6 buses add 6 to the total, not 12. A mode that is not playable adds none.
    bool routeCounted = false, sharedCounted = false;
    for (const Mode& m : Modes::All()) {
        if (!modesText.empty()) modesText += ", ";
        if (!playable(rt, m)) {
            modesText += std::string(m.button) + " not yet";
            continue;
        }
        modesText += std::string(m.button) + " " + std::to_string(completed(rt, m)) + "/" + std::to_string(m.levelCount);
        bool& counted = m.garage == GarageList::Route ? routeCounted : sharedCounted;
        if (counted) continue;
        counted = true;
        Garage g = garageOf(rt, menu, m);
        buses += int(g.names.size());
        owned += int(std::count(g.owned.begin(), g.owned.end(), true));
    }
    const int64_t cash = rt.store().read("Cash");
    message_ = "finished: " + modesText + "; " + std::to_string(owned) + " of " + std::to_string(buses) +
               " buses owned; cash " + Dollars(cash) + "; " + std::to_string(levelsPlayed_) + " levels played in this run";
    say(rt, message_, {{"step", "summary"}, {"levelsPlayed", levelsPlayed_}, {"busesOwned", owned}, {"cash", cash}});
    state_ = State::Finished;
}

void CampaignPlayer::fail(rt::Runtime& rt, const std::string& why) {
    std::string where;
    // The place is named only inside a level the campaign started; a failure in the menus gives
    // the reason alone.
    if (inLevel_ && playingMode_ >= 0)
        where = std::string(Modes::All()[size_t(playingMode_)].button) + " level " + std::to_string(playingLevel_) +
                " with " + chosenBus_ + " ";
    message_ = "campaign: " + where + why;
    say(rt, where + why, {{"step", "failed"}, {"reason", why}});
    state_ = State::Failed;
    // drive does nothing from now on, so input left set here would not be cleared by it later.
    rt.input().clear();
}

} // namespace shell
