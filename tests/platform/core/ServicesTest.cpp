// The small runtime services: the main-thread queue, web addresses, random numbers.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Runtime.h"

using namespace rt;

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsInTheNextFrameOnTheMainLoop) {
    Runtime rt;
    std::thread::id mainThread = std::this_thread::get_id(), ranOn;
    int ran = 0;
    std::thread other([&] {
        rt.mainQueue().post([&] {
            ranOn = std::this_thread::get_id();
            ++ran;
            // Work posted while draining waits for the next frame.
            rt.mainQueue().post([&] { ++ran; });
        });
    });
    other.join();
    EXPECT_EQ(ran, 0);
    rt.frame(1.0 / 60);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranOn, mainThread);
    rt.frame(1.0 / 60);
    EXPECT_EQ(ran, 2);
}

TEST(AppServicesTest, OnlyPlainWebAddressesReachTheOpener) {
    Runtime rt;
    std::vector<std::string> opened;
    rt.app().setUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://example.org/game?id=1", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false}, // no host
        {"https://user@/x", false},
        {"https://:443/", false},
        {"https://[]/", false},
        {"https://[::1]:8080/x", true},
        {"https://a@example.org:8443?q#f", true},
        {"https://example.org/" + std::string(AppServices::kMaxUrlBytes - 20, 'a'), true},
        {"https://example.org/" + std::string(AppServices::kMaxUrlBytes, 'a'), false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(rt.app().openUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], "https://example.org/game?id=1");
    EXPECT_FALSE(rt.app().quitRequested());
    rt.app().quit();
    EXPECT_TRUE(rt.app().quitRequested());
}

// Every refusal, and an opener that fails, is told: in the trace with its reason, and in the log
// (which the window prints). A long address is shown cut.
TEST(AppServicesTest, EveryRefusalAndEveryFailedOpenerIsTold) {
    Runtime rt;
    std::vector<std::string> lines;
    rt.trace().setListener([&](const std::string& l) { lines.push_back(l); });
    bool opens = false;
    rt.app().setUrlOpener([&](const std::string&) { return opens; });
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(rt.app().openUrl("https:///etc/passwd"));
    EXPECT_FALSE(rt.app().openUrl("https://example.org/" + std::string(200000, 'a')));
    EXPECT_FALSE(rt.app().openUrl("https://example.org/"));
    ASSERT_EQ(lines.size(), 8u);
    for (int i : {0, 2, 4}) EXPECT_NE(lines[size_t(i)].find("\"event\":\"open_url_refused\""), std::string::npos) << lines[size_t(i)];
    for (int i : {1, 3, 5, 7}) EXPECT_NE(lines[size_t(i)].find("\"level\":\"warning\""), std::string::npos) << lines[size_t(i)];
    EXPECT_NE(lines[0].find("\"reason\":\"it names no host\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[4].find("longer than 2048 bytes"), std::string::npos);
    EXPECT_LT(lines[4].size() + lines[5].size(), 1000u) << "the address is shown cut";
    EXPECT_NE(lines[6].find("\"event\":\"open_url\""), std::string::npos);
    EXPECT_NE(lines[7].find("could not be opened"), std::string::npos);
}

// The desktop's opener can take long (a browser starting up): the game must not wait for it.
TEST(AppServicesTest, TheDesktopOpenerIsStartedWithoutWaitingForIt) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("busgame-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path opener = dir / "slow-open", pidFile = dir / "pid";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\necho $$ > \"" << pidFile.string() << ".tmp\"\nmv \"" << pidFile.string() << ".tmp\" \""
               << pidFile.string() << "\"\nexec sleep 1000 </dev/null >/dev/null 2>&1\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    Runtime rt;
    EXPECT_TRUE(rt.app().openWithDesktop("https://example.org", opener.c_str()));
    // Here the opener still runs (it sleeps for 1000 s); end it once it has said who it is.
    while (!fs::exists(pidFile)) std::this_thread::yield();
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    kill(pid, SIGKILL);
    EXPECT_FALSE(rt.app().openWithDesktop("https://example.org", (dir / "missing").c_str()));
    fs::remove_all(dir);
}

TEST(RandomTest, RangeStaysInsideHalfOpenBoundsAndRepeatsForASeed) {
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawLow |= v == -2;
        sawHigh |= v == 2;
        EXPECT_EQ(v, b.range(-2, 3));
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(a.range(5, 5), 5); // an empty range gives its lower end
    EXPECT_EQ(a.range(5, 1), 5);
    Random d(42), e(43);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += d.range(0, 1000) == e.range(0, 1000);
    EXPECT_LT(same, 10); // another seed, another sequence
}
