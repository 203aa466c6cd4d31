#include <gtest/gtest.h>

#include <string>

#include "platform/core/Quote.h"

namespace {

struct QuoteCase {
    std::string in;
    size_t max;
    const char* quoted;
    const char* clipped;
};

// Short text as it is, control bytes escaped, long text cut with its length outside the quotes.
TEST(QuoteTest, OutsideTextBecomesOneReadableLine) {
    const QuoteCase cases[] = {
        {"abc", 80, "'abc'", "abc"},
        {"", 80, "''", ""},
        {"a\nb\tc\x01\x7f", 80, "'a\\nb\\tc\\x01\\x7f'", "a\\nb\\tc\\x01\\x7f"},
        {"abcdef", 3, "'abc...' (6 bytes)", "abc... (6 bytes)"},
        {"abc", 3, "'abc'", "abc"},
        {"\n\n\n\n", 2, "'\\n\\n...' (4 bytes)", "\\n\\n... (4 bytes)"},
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(rt::inQuotes(c.in, c.max), c.quoted) << c.in;
        EXPECT_EQ(rt::clipped(c.in, c.max), c.clipped) << c.in;
    }
}

} // namespace
