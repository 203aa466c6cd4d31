// The plain parser reads strings and runs of white space 8 bytes at a time. Whatever ends a run
// must be seen at every place in a word, and whatever it does not take must be refused, so that
// nlohmann's parser reads that text instead (and gives its message). Trees of plain text that
// it does take are compared with nlohmann's in SceneLoaderTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/PlainDocument.h"

namespace {

struct Parsed {
    rt::PlainDocument doc;
    std::string text; // the document points into it
    bool ok;
    explicit Parsed(std::string t) : text(std::move(t)), ok(doc.parse(text)) {}
};

TEST(PlainDocument, SeesWhatEndsARunAtEveryPlaceInAWord) {
    const std::string tail = "bcdefghijklmnopq";
    for (size_t at = 0; at < 18; ++at) {
        SCOPED_TRACE("at " + std::to_string(at));
        const std::string head(at, 'a');
        // Taken: escapes, the highest and lowest plain bytes.
        const std::pair<std::string, std::string> taken[] = {
            {"\\\"", "\""}, {"\\\\", "\\"}, {"\\n", "\n"}, {"\\/", "/"}, {"\x7f", "\x7f"}, {" ", " "}, {"", ""}};
        for (auto& [written, read] : taken) {
            Parsed p("[\"" + head + written + tail + "\"]");
            ASSERT_TRUE(p.ok) << p.text;
            EXPECT_EQ(p.doc.root().item(0).string(), head + read + tail);
        }
        // Refused: control characters and anything outside ASCII, and a string left open.
        for (const char* bad : {"\x01", "\x1f", "\t", "\x80", "\xc3\xa9", "\xff"})
            EXPECT_FALSE(Parsed("[\"" + head + bad + tail + "\"]").ok) << "byte " << int(static_cast<unsigned char>(bad[0]));
        EXPECT_FALSE(Parsed("[\"" + head).ok);

        // White space: a line break and indentation of every length before the next value.
        for (const char* brk : {"\n", "\r\n", "\t", " "}) {
            const std::string indent(at, ' ');
            Parsed p("[1," + std::string(brk) + indent + "2" + indent + "\n" + indent + "]");
            ASSERT_TRUE(p.ok) << p.text;
            ASSERT_EQ(p.doc.root().size, 2u);
            EXPECT_EQ(p.doc.root().item(1).whole, 2u);
        }
        EXPECT_FALSE(Parsed("[1," + std::string(at, ' ') + "\x0b" + "2]").ok) << "a vertical tab is not white space";
    }
}

// A listener hears of the items of the top-level "objects" list alone, one by one as they close.
TEST(PlainDocument, TellsAListenerOfTheTopLevelObjectsOnly) {
    struct Names : rt::PlainDocument::Listener {
        std::vector<std::string> heard;
        void rootObject(const rt::PlainDocument::Value& item) override {
            const rt::PlainDocument::Value* name = item.isObject() ? item.find("name") : nullptr;
            heard.push_back(name ? std::string(name->string()) : "?");
        }
        bool stopped() override { return heard.size() >= 3; }
    };
    const struct {
        const char* text;
        std::vector<std::string> heard;
        bool parses;
    } cases[] = {
        {R"({"objects": [{"name": "A", "objects": [{"name": "Inner"}]}, 2], "x": {"objects": [{"name": "B"}]}})", {"A", "?"}, true},
        {R"([{"objects": [{"name": "A"}]}])", {}, true},
        {R"({"objects": {"name": "A"}, "more": [{"name": "B"}]})", {}, true},
        {R"({"objects": []})", {}, true},
        {R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})", {"A", "B", "C"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        rt::PlainDocument doc;
        Names names;
        EXPECT_EQ(doc.parse(text, &names), c.parses);
        EXPECT_EQ(names.heard, c.heard);
    }
}

} // namespace
