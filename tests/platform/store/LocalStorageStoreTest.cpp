// The browser's store on a local storage held in memory: its text form, what it does with an
// item that is not usable progress, and trouble the browser reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/LocalStorageStore.h"
#include "platform/store/ProgressText.h"
#include "platform/store/StoreTestSupport.h"

using namespace rt;

namespace {

// Round trip through encode and decode. The keys are picked to collide with the format itself: the
// separators (space and line break), the escape sign, the header's own text, an empty key, a NUL
// inside a key and bytes that are not valid UTF-8.
TEST(ProgressTextTest, AnyKeysAndValuesComeBackFromPlainAsciiText) {
    // "%41" must come back as those three characters, not as "A", so the percent sign has to be
    // escaped too. The explicit length 6 keeps the bytes after the NUL, which a plain literal
    // would drop.
    const std::map<std::string, int32_t> rows{
        {"cash", 1500},          {"", 1},          {"O'Brien", INT32_MIN}, {"two words", INT32_MAX},
        {"line\nbreak", 0},      {"100%", -1},     {"%41", 7},             {std::string("nul\0in", 6), 8},
        {"caf\xC3\xA9", 9},      {"\xFF\x01", 10}, {"busgame progress 1", 11},
    };
    const std::string text = ProgressText::encode(rows);
    // A byte from 0x80 up fails this check whether char is signed (it is then negative) or
    // unsigned (it is then above '~'). The cast makes the failure message print the byte as 0 to
    // 255.
    for (char c : text) ASSERT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(static_cast<unsigned char>(c));
    // One line per key and the header: no key's bytes made a line of their own.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(rows.size() + 1));
    ProgressText::Decoded back = ProgressText::decode(text);
    EXPECT_EQ(back.damage, "");
    EXPECT_EQ(back.rows, rows);
    // Pins the exact text, since items already saved must stay readable. Rows come in the map's
    // key order, so "bus.unlocked" precedes "cash" whatever order they were given in.
    EXPECT_EQ(ProgressText::encode({{"cash", 1500}, {"bus.unlocked", -3}}),
              "busgame progress 1\nbus.unlocked -3\ncash 1500\n");
}

TEST(ProgressTextTest, WhatIsNotUsableProgressIsToldApart) {
    const std::string h = std::string(ProgressText::kHeader) + "\n";
    const std::string entry = "an entry that is not a text key with a 32-bit integer value";
    struct Case {
        std::string text, damage; // damage: a part of the reason, empty for usable progress
    };
    // Each case aims at one rule. "cash 1500" cut to "cash 15" would still parse, so the missing
    // final line break is what gives it away. 4294967296 is 2^32 and would wrap to 0 in 32 bits,
    // while 2147483648 and -2147483649 are one past either end. "007", "-0" and "+5" are refused
    // although they are numbers. "%63ash" decodes to "cash", so duplicates have to be compared
    // after unescaping. The last text exceeds kMaxBytes by the header's length and must be refused
    // for its size, not for its empty lines.
    const std::vector<Case> cases{
        {"", ""}, // nothing written yet
        {h, ""},
        {h + "low -2147483648\nhigh 2147483647\nzero 0\n", ""},
        {"{\"cash\": 1500}", "it is not saved progress"},
        {"busgame progress 2\ncash 1\n", "a format this game does not know"},
        {h + "cash 15", "it is cut short"},
        {h + "cash lots\n", entry},
        {h + "cash 4294967296\n", entry},
        {h + "cash 2147483648\n", entry},
        {h + "cash -2147483649\n", entry},
        {h + "cash 007\n", entry},
        {h + "cash -0\n", entry},
        {h + "cash +5\n", entry},
        {h + "cash \n", entry},
        {h + "cash\n", entry},
        {h + "cash 1 2\n", entry},
        {h + "\n", entry},
        {h + "%zz 1\n", entry},
        {h + "ca%4 1\n", entry},
        {h + "caf\xC3\xA9 1\n", entry},
        {h + "cash 1\ncash 2\n", "it holds the key 'cash' twice"},
        {h + "%63ash 1\ncash 2\n", "it holds the key 'cash' twice"},
        {h + std::string(ProgressText::kMaxBytes, '\n'), "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        ProgressText::Decoded d = ProgressText::decode(c.text);
        if (c.damage.empty()) {
            EXPECT_EQ(d.damage, "") << c.text;
        } else {
            EXPECT_NE(d.damage.find(c.damage), std::string::npos) << c.text << " -> " << d.damage;
            // Damage is all or nothing: in "cash 1\ncash 2" the first row is fine by itself, yet
            // it must not be handed back.
            EXPECT_TRUE(d.rows.empty()) << c.text;
        }
    }
    // The loop above looks only at the damage of usable texts, so the lowest value, which has no
    // positive counterpart in 32 bits, is read back here.
    EXPECT_EQ(ProgressText::decode(h + "low -2147483648\n").rows.at("low"), INT32_MIN);
}

TEST(ProgressTextTest, EachProgressFileHasAnItemOfItsOwn) {
    EXPECT_EQ(ProgressText::itemKey("/home/web_user/.local/share/busgame/progress.db"),
              "busgame:/home/web_user/.local/share/busgame/progress.db");
    // Spellings that differ only in bytes a browser string might not keep still differ.
    const std::vector<std::string> paths{"/a/progress.db", "/b/progress.db", "/a b/progress.db",
                                         "/a%20b/progress.db", "/caf\xC3\xA9/progress.db", "/caf\xC3/progress.db"};
    std::vector<std::string> keys;
    for (const std::string& p : paths) keys.push_back(ProgressText::itemKey(p));
    // Compares each pair once. "/a b" against "/a%20b" would collide if a space were escaped but
    // the percent sign were not.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << paths[i] << " / " << paths[j];
}

// The stores a test opens share one area in memory, so closing a store and opening another stands
// for reloading the page. Tests can also read or replace the raw items and make the area refuse
// reads or writes.
class LocalStorageStoreTest : public testing::Test {
protected:
    std::shared_ptr<storetest::MemoryArea> area = std::make_shared<storetest::MemoryArea>();
    std::string path = "/home/web_user/.local/share/busgame/progress.db";
    // Built from path, so it has to be declared after it: members are initialised in the order of
    // declaration.
    std::string item = ProgressText::itemKey(path);

    // Opens a store that is expected to be healthy: any notice fails the test, so each call also
    // checks that nothing was put aside.
    std::unique_ptr<LocalStorageStore> reopen(const std::string& at) {
        std::string notice;
        auto store = LocalStorageStore::open(area, at, &notice);
        EXPECT_EQ(notice, "") << "a healthy item was treated as damaged";
        return store;
    }
    std::unique_ptr<LocalStorageStore> reopen() { return reopen(path); }

    // Returns the text of the error open throws, or an empty string if it succeeds. Exceptions
    // other than std::runtime_error pass through and fail the test.
    std::string openError() {
        try {
            LocalStorageStore::open(area, path);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LocalStorageStoreTest, CommitsSurviveReopenPendingWritesDoNotAndProfilesStayApart) {
    const std::string other = "/home/web_user/second player/progress.db";
    {
        auto s = reopen();
        // Both stores are open at once on the same area, so only their item keys keep the two
        // profiles apart.
        auto t = reopen(other);
        s->write("cash", 1500);
        s->write("bus.unlocked", 1);
        t->write("cash", 20);
        s->commit();
        t->commit();
        EXPECT_EQ(area->items.at(item), "busgame progress 1\nbus.unlocked 1\ncash 1500\n");
        s->write("cash", 9999); // pending when the store closes
        s->write("level.3", 1);
    }
    auto s = reopen();
    EXPECT_EQ(s->read("cash"), 1500);
    EXPECT_EQ(s->read("bus.unlocked"), 1);
    EXPECT_FALSE(s->exists("level.3"));
    EXPECT_EQ(reopen(other)->read("cash"), 20);
    EXPECT_FALSE(reopen(other)->exists("bus.unlocked"));
}

TEST_F(LocalStorageStoreTest, DamagedItemIsKeptAsItWasUnderTheFirstFreeNameAndAFreshStoreStarts) {
    const std::string damaged = "busgame progress 1\ncash lots\n";
    area->items[item] = damaged;
    // Takes the first name for a kept item, so the store has to go on to ".corrupt-2" rather than
    // overwrite it.
    area->items[ProgressText::itemKey(path + ".corrupt-1")] = "an earlier one";

    std::string notice;
    auto s = LocalStorageStore::open(area, path, &notice);
    const std::string kept = path + ".corrupt-2";
    EXPECT_EQ(notice, "The saved progress '" + path +
                          "' could not be used (it holds an entry that is not a text key with a 32-bit integer "
                          "value). It was kept as '" + kept + "' and a fresh one was started.");
    EXPECT_EQ(area->items.at(ProgressText::itemKey(kept)), damaged);
    EXPECT_EQ(area->items.at(ProgressText::itemKey(path + ".corrupt-1")), "an earlier one");
    EXPECT_FALSE(s->exists("cash"));

    s->write("cash", 10);
    s->commit();
    s.reset();
    // reopen also demands an empty notice, so the new commit must have left a usable item under
    // the original name.
    EXPECT_EQ(reopen()->read("cash"), 10);
}

TEST_F(LocalStorageStoreTest, PassingTroubleAtOpenIsAnErrorNamingTheProgressAndMovesNothing) {
    const std::string healthy = "busgame progress 1\ncash 1500\n";
    const std::string damaged = "not progress";
    struct Case {
        const char* name;
        std::string found;
        bool refuseReads, refuseWrites;
        const char* says;
    };
    // With writes refused even a healthy item fails to open, so the player learns that nothing can
    // be saved before playing. In the last case the copy cannot be written, so the damaged text
    // must stay where it is.
    const std::vector<Case> cases{
        {"storage turned off", healthy, true, false, "cannot open the saved progress '"},
        {"no writes", healthy, false, true, "cannot open the saved progress '"},
        {"damaged, cannot be moved aside", damaged, false, true,
         "cannot move the unreadable saved progress '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area->items = {{item, c.found}};
        area->refuseReads = c.refuseReads ? "SecurityError: The operation is insecure." : "";
        area->refuseWrites = c.refuseWrites ? "QuotaExceededError: The quota has been exceeded." : "";
        std::string error = openError();
        // Position 0 means the message starts with this text; a match further in would not do.
        EXPECT_EQ(error.find(c.says + path + "'"), 0u) << error;
        EXPECT_NE(error.find(c.refuseReads ? "SecurityError" : "QuotaExceededError"), std::string::npos) << error;
        // Compares the whole area, so a leftover trial item or a half-made ".corrupt-1" copy would
        // fail as well.
        EXPECT_EQ(area->items, (std::map<std::string, std::string>{{item, c.found}}));
    }
    area->refuseReads = area->refuseWrites = "";
    area->items = {{item, healthy}};
    EXPECT_EQ(reopen()->read("cash"), 1500);
}

TEST_F(LocalStorageStoreTest, AFailedCommitKeepsItsWritesForALaterOne) {
    auto s = reopen();
    s->write("cash", 1500);
    s->commit();
    const std::string before = area->items.at(item);

    area->refuseWrites = "QuotaExceededError: The quota has been exceeded.";
    s->write("cash", 6500);
    s->write("bus.unlocked", 1);
    try {
        s->commit();
        FAIL() << "the commit should have failed";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot save progress to '" + path +
                                             "' (committing): QuotaExceededError: The quota has been exceeded.");
    }
    EXPECT_EQ(area->items.at(item), before);
    // The store goes on answering with the pending value, though the item still holds 1500.
    EXPECT_EQ(s->read("cash"), 6500);

    area->refuseWrites = "";
    // Nothing is written again before this commit, so both values can only come from what the
    // failed one kept.
    s->commit();
    s.reset();
    auto again = reopen();
    EXPECT_EQ(again->read("cash"), 6500);
    EXPECT_EQ(again->read("bus.unlocked"), 1);
}

TEST_F(LocalStorageStoreTest, ACommitDoesNotUndoWhatAnotherTabSavedMeanwhile) {
    auto mine = reopen();
    // Opened before the other has saved, so both start from the same empty state, and "mine" never
    // sees the 5000.
    auto theirs = reopen();
    theirs->write("cash", 5000);
    theirs->commit();
    const std::string saved = area->items.at(item);

    // A commit writes the item as a whole, so letting this one through would replace 5000 with
    // 100. It has to fail and leave the item as it is.
    mine->write("cash", 100);
    try {
        mine->commit();
        FAIL() << "the commit should have failed";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("another tab of the game"), std::string::npos) << e.what();
    }
    EXPECT_EQ(area->items.at(item), saved);
    EXPECT_EQ(mine->read("cash"), 100);
    // The tab that wrote last goes on saving.
    theirs->write("cash", 5100);
    // This succeeds because the refused commit changed nothing: the item still holds what this
    // store saved last.
    theirs->commit();
    EXPECT_EQ(reopen()->read("cash"), 5100);
}

} // namespace
