#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/shell/Autopilot.h"
#include "app/shell/WaitingAutopilot.h"
#include "platform/core/Trace.h"

class MenuManager;
struct Mode;

namespace shell {

// The whole game played as a player would, from whatever the saved progress holds: --campaign.
// It works the front end only through its buttons, one press at a time: picks the first mode
// with a level left, buys in that mode's garage the cheapest bus it does not own whenever the
// cash allows, selects the best bus it owns, starts the next open level and hands the level to
// the level autopilot; after the level it takes "Next" and goes on. When every level of every
// playable mode is complete it visits the garages for the buses still for sale, and is done
// when it owns them all. A level that fails (or does not end), a bus it can never afford, or
// menus that stop answering end the campaign as failed, naming what went wrong.
//
// A mode is playable when its level scene is in the scene list; the others are told as "not yet"
// and skipped. The modes are the game's rows (frontend/Modes.h): a new mode is a row, not new code.
class CampaignPlayer : public Autopilot {
public:
    enum class State { Playing, Finished, Failed };

    // Progress lines (one per level and purchase, and the summary) go to `progress` when given,
    // and always to the trace as "campaign" events.
    explicit CampaignPlayer(std::ostream* progress);

    void drive(rt::Runtime& rt) override;

    State state() const { return state_; }
    const std::string& message() const { return message_; } // why it failed, or the summary

    static constexpr double kPressInterval = 0.5;      // real seconds between two presses
    static constexpr double kLevelLimit = 1500;        // real seconds a level may take
    static constexpr double kMenuLimit = 180;          // real seconds of menus between two levels
    static constexpr const char* kNextButton = "Canvas/CompletePanel/Next"; // on every level's complete panel

private:
    struct Garage {
        std::vector<std::string> names;
        std::vector<int> prices;
        std::vector<bool> owned;
        int shown = 0; // the bus on display
    };
    Garage garageOf(rt::Runtime& rt, const MenuManager& menu, const Mode& m) const;
    int completed(rt::Runtime& rt, const Mode& m) const;
    bool playable(rt::Runtime& rt, const Mode& m) const;
    int cheapestForSale(const Garage& g) const; // -1 when every bus is owned
    int targetMode(rt::Runtime& rt, const MenuManager& menu) const; // -1: nothing left to do
    bool allDone(rt::Runtime& rt, const MenuManager& menu) const;

    void menus(rt::Runtime& rt, MenuManager& menu);
    void garage(rt::Runtime& rt, MenuManager& menu, int mode);
    void levelEnded(rt::Runtime& rt, bool completedLevel);
    bool press(rt::Runtime& rt, const std::string& path);
    void say(rt::Runtime& rt, const std::string& line, rt::TraceFields fields);
    void finish(rt::Runtime& rt, MenuManager& menu);
    void fail(rt::Runtime& rt, const std::string& why);

    std::ostream* progress_;
    WaitingAutopilot levelPilot_;
    State state_ = State::Playing;
    std::string message_;
    double nextPressAt_ = 0;
    double phaseSince_ = 0;        // real time the level or the menus began
    bool inLevel_ = false;
    bool levelOver_ = false;
    int64_t seenReports_ = 0;
    int garageMode_ = -1;          // the mode whose garage the campaign opened
    int chosenGarage_ = -1;        // the garage (GarageList) this run last selected a bus in
    std::string chosenBus_;
    std::string pendingBuy_;       // the bus a "Buy" was pressed for, told once it is owned
    int playingMode_ = -1, playingLevel_ = -1; // the level started from the menus
    int levelsPlayed_ = 0;
    bool toldModes_ = false;
};

} // namespace shell
