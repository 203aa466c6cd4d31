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
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/game?id=1", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(rt.app().openUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/game?id=1", "http://example.org"}));
    EXPECT_FALSE(rt.app().quitRequested());
    rt.app().quit();
    EXPECT_TRUE(rt.app().quitRequested());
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
