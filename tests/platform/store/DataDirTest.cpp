/*
 * Checks how DataDir::resolve falls back from an explicit folder to the XDG value and then to
 * home, with all three passed as arguments so that no test touches the process environment.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/store/DataDir.h"

using rt::DataDir;

namespace {

struct DirCase {
    const char* explicitDir;
    const char* xdg;
    const char* home;
    const char* expected;
};

TEST(DataDirTest, PicksTheFirstUsableSource) {
    const DirCase cases[] = {
        {"/games/saves", "/xdg", "/home/p", "/games/saves"},
        {"", "/xdg", "/home/p", "/xdg/busgame"},
        {"", "/xdg/", "/home/p", "/xdg/busgame"},
        {"", nullptr, "/home/p", "/home/p/.local/share/busgame"},
        {"", "", "/home/p", "/home/p/.local/share/busgame"},
        // A relative XDG_DATA_HOME is invalid by the XDG rules and must not depend on the cwd.
        {"", "relative/dir", "/home/p", "/home/p/.local/share/busgame"},
    };
    for (const auto& c : cases) {
        // xdg may be null, and appending a null pointer to a std::string is undefined, so the
        // trace prints "unset" for it.
        SCOPED_TRACE(std::string("explicit='") + c.explicitDir + "' xdg=" + (c.xdg ? c.xdg : "unset"));
        EXPECT_EQ(DataDir::resolve(c.explicitDir, c.xdg, c.home), c.expected);
    }
}

TEST(DataDirTest, NoSourceAtAllIsAnError) {
    EXPECT_THROW(DataDir::resolve("", nullptr, nullptr), std::runtime_error);
    // Empty strings count as no source, just as null pointers do.
    EXPECT_THROW(DataDir::resolve("", "", ""), std::runtime_error);
}

} // namespace
