// The browser build's local-storage binding, under node with the test's own localStorage
// (node-local-storage.js): the text crosses between C++ and JavaScript unchanged, the
// browser's exceptions arrive as errors, and the player's store lands there.
#include <gtest/gtest.h>

#include <emscripten/emscripten.h>

#include <stdexcept>
#include <string>

#include "platform/store/BrowserStorageArea.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/ProgressText.h"

using namespace rt;

namespace {

class BrowserStorageAreaTest : public testing::Test {
protected:
    void SetUp() override {
        EM_ASM({
            localStorage.clear();
            localStorage.refuseWrites = "";
        });
    }
    void TearDown() override { SetUp(); }

    BrowserStorageArea area;
};

// The item's length in UTF-16 units as JavaScript sees it, -1 when missing.
int jsLength(const char* key) {
    return EM_ASM_INT({
        var v = localStorage.getItem(UTF8ToString($0));
        return v === null ? -1 : v.length;
    }, key);
}

TEST_F(BrowserStorageAreaTest, ItemsGoThroughUnchanged) {
    EXPECT_EQ(area.getItem("k"), std::nullopt);
    const std::string text = "busgame progress 1\ncaf\xC3\xA9 1\n";
    area.setItem("k", text);
    EXPECT_EQ(area.getItem("k"), text);
    EXPECT_EQ(jsLength("k"), int(text.size()) - 1); // é is one unit in JavaScript, two bytes here
    area.setItem("k", "");
    EXPECT_EQ(area.getItem("k"), std::string());

    // A copy is the browser's text itself, even one that UTF-8 cannot carry (a lone surrogate).
    EM_ASM({ localStorage.setItem("odd", "a" + String.fromCharCode(0xD800) + "b"); });
    area.copyItem("odd", "kept");
    EXPECT_EQ(EM_ASM_INT({ return localStorage.getItem("kept") === "a" + String.fromCharCode(0xD800) + "b" ? 1 : 0; }), 1);
    area.copyItem("missing", "kept2");
    EXPECT_EQ(jsLength("kept2"), -1);
}

TEST_F(BrowserStorageAreaTest, TheBrowsersExceptionsBecomeErrors) {
    area.setItem("k", "before");
    EM_ASM({ localStorage.refuseWrites = "QuotaExceededError"; });
    for (auto write : {+[](BrowserStorageArea& a) { a.setItem("k", "after"); },
                       +[](BrowserStorageArea& a) { a.copyItem("k", "copy"); }}) {
        try {
            write(area);
            ADD_FAILURE() << "the write should have failed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "QuotaExceededError: the test refuses writes");
        }
    }
    EXPECT_EQ(area.getItem("k"), "before");
    EXPECT_EQ(jsLength("copy"), -1);
}

TEST_F(BrowserStorageAreaTest, ThePlayersStoreIsThePagesLocalStorage) {
    const std::string path = "/home/web_user/.local/share/busgame/progress.db";
    std::unique_ptr<PlayerStore> page = PlayerStore::browser();
    EXPECT_EQ(page->fileNamedBy(path, path), "") << "no file to protect from the trace";
    {
        std::string notice = "stale";
        auto s = page->open(path, &notice);
        EXPECT_EQ(notice, "");
        s->write("cash", 1500);
        s->commit();
    }
    EXPECT_EQ(area.getItem(ProgressText::itemKey(path)), "busgame progress 1\ncash 1500\n");
    EXPECT_EQ(page->open(path, nullptr)->read("cash"), 1500);
}

} // namespace
