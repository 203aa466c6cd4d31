// The plain parser reads strings and runs of white space 8 bytes at a time. Whatever ends a run
// must be seen at every place in a word, and whatever it does not take must be refused, so that
// nlohmann's parser reads that text instead (and gives its message). Trees of plain text that
// it does take are compared with nlohmann's in SceneLoaderTest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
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

// Numbers too long for the short way are read by the library's exact reader where it has one:
// always strtod's very double, whatever the digits, denormals and underflows included.
TEST(PlainDocument, ReadsLongNumbersAsStrtodDoes) {
    std::vector<std::string> numbers = {"1.100000023841858", "0.10000000149011612", "-7.199999809265137",
                                        "2.2250738585072011e-308", "4.9406564584124654e-324", "1e-400",
                                        "1.7976931348623157e308", "9007199254740993.0", "0.30000000000000004",
                                        "123456789012345678901234567890.5", "1e-7", "-0.0"};
    std::mt19937_64 random(7);
    for (int i = 0; numbers.size() < 3000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", 15 + i % 3, d);
        if (std::strpbrk(text, ".e")) numbers.push_back(text);
    }
    for (const std::string& n : numbers) {
        SCOPED_TRACE(n);
        Parsed p("[" + n + "]");
        ASSERT_TRUE(p.ok);
        double expected = std::strtod(n.c_str(), nullptr), got = p.doc.root().item(0).toDouble();
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << got;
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
