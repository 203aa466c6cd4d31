/*
 * Checks how a command line turns into an Options value and how a bad one is refused. Most cases
 * write the command line as a single string, which a small splitter cuts into arguments for
 * Options::parse; the tests then read the resulting fields, or catch the UsageError and look for a
 * phrase in its text. An optional second argument to parse picks the program, and several options
 * are accepted for one program and refused for the other, so both sides are exercised. The cases
 * share no state, since each parse builds its own result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/Options.h"

using shell::Options;
using shell::UsageError;

namespace {

// Cuts at spaces and knows no quoting, so an argument that holds a space or is empty cannot be
// written this way. A tab would stay inside a word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = line.find(' ', i);
        if (end == std::string::npos) end = line.size();
        // A leading, trailing or doubled space gives end equal to i, and no empty word is added
        // for it.
        if (end > i) out.push_back(line.substr(i, end - i));
        // Steps over the space. After the last word end is line.size(), so i becomes size + 1 and
        // the loop ends.
        i = end + 1;
    }
    return out;
}

} // namespace

TEST(OptionsTest, DefaultsWithoutArguments) {
    Options o = Options::parse({});
    EXPECT_FALSE(o.scene);
    EXPECT_FALSE(o.level);
    EXPECT_FALSE(o.bus);
    EXPECT_FALSE(o.seconds);
    EXPECT_DOUBLE_EQ(o.step, 1.0 / 60);
    // The default step is a usable value, so this flag is what tells a step given on the command
    // line from the default.
    EXPECT_FALSE(o.stepGiven);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_FALSE(o.autopilot);
    EXPECT_FALSE(o.poseEvery);
    EXPECT_FALSE(o.afterOutcome);
    EXPECT_FALSE(o.help);
}

TEST(OptionsTest, ReadsEveryOptionInBothForms) {
    // Mixes "--name value" with "--name=value". The seed is 2^64 - 1, the largest that fits, and
    // the lone "-" after --trace shows that a leading dash alone does not make a word an option.
    Options o = Options::parse(words("--scene GamePlay --level 3 --bus=2 --data-dir /tmp/d --script s.txt --seconds 12.5 "
                                     "--step 0.02 --seed 18446744073709551615 --trace - --root /r --autopilot "
                                     "--pose-every=2.5 --after-outcome 0"));
    EXPECT_EQ(*o.scene, "GamePlay");
    EXPECT_EQ(*o.level, 3);
    EXPECT_EQ(*o.bus, 2);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_DOUBLE_EQ(*o.seconds, 12.5);
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_TRUE(o.stepGiven);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.trace, "-");
    EXPECT_EQ(o.root, "/r");
    EXPECT_TRUE(o.autopilot);
    EXPECT_DOUBLE_EQ(*o.poseEvery, 2.5);
    // Zero is allowed here although --pose-every refuses it, and the line also carries
    // --autopilot, without which --after-outcome is an error.
    EXPECT_DOUBLE_EQ(*o.afterOutcome, 0);

    EXPECT_FALSE(o.campaign);
    // Campaign needs command lines of its own because it refuses --scene, --level, --bus and
    // --autopilot, some of which the long line above uses.
    EXPECT_TRUE(Options::parse(words("--campaign --data-dir /tmp/d --seconds 100")).campaign);
    EXPECT_TRUE(Options::parse(words("--campaign"), Options::Program::Window).campaign);

    // --at is given together with --screenshot, because on its own it is refused.
    Options w = Options::parse(words("--screenshot shot.png --at 2"), Options::Program::Window);
    EXPECT_EQ(w.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(*w.at, 2);
    EXPECT_EQ(w.program, Options::Program::Window);
    EXPECT_FALSE(w.touch);
    EXPECT_TRUE(Options::parse(words("--touch --scene GamePlay"), Options::Program::Window).touch);
    EXPECT_EQ(w.graphics, "");
    EXPECT_EQ(Options::parse(words("--graphics low"), Options::Program::Window).graphics, "low");
}

TEST(OptionsTest, BadCommandLinesNameTheOptionAndTheFault) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Each message is a fragment to be found in the error. Some stop early, such as "(more than
    // 0", which leaves the upper limit out of the test. The seed one above 2^64 - 1 must be
    // refused and not wrap round to 0.
    const Case cases[] = {
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"Demo", "unexpected argument 'Demo'"},
        {"-s Demo", "unexpected argument '-s'"},
        {"--scene", "--scene needs a value"},
        {"--scene=", "--scene needs a value"},
        {"--scene --level 2", "--scene needs a value before --level"},
        {"--level 2x", "--level: '2x' is not a whole number"},
        {"--level -1", "--level: -1 is out of range"},
        {"--level 99999999999999999999", "--level: '99999999999999999999' is not a whole number"},
        {"--bus 1.0", "--bus: '1.0' is not a whole number"},
        {"--seconds 0", "--seconds: 0 is out of range (more than 0"},
        {"--seconds inf", "--seconds: 'inf' is not a number of seconds"},
        {"--seconds 0x10", "--seconds: '0x10' is not a number of seconds"},
        {"--step 0.5", "--step: 0.5 is out of range (at least 0.001 and at most 0.1)"},
        {"--step 1e-17", "--step: 1e-17 is out of range (at least 0.001 and at most 0.1)"},
        {"--step 1/60", "--step: '1/60' is not a number of seconds"},
        {"--seed -3", "--seed: '-3' is not a whole number"},
        {"--seed 18446744073709551616", "--seed: '18446744073709551616' is not a whole number"},
        {"--level 1 --level 2", "--level is given more than once"},
        {"--autopilot=yes", "--autopilot takes no value"},
        {"--screenshot a.png", "--screenshot is an option of the window game"},
        {"--touch", "--touch is an option of the window game"},
        {"--graphics low", "--graphics is an option of the window game"},
        {"--pose-every 0", "--pose-every: 0 is out of range (more than 0"},
        {"--pose-every often", "--pose-every: 'often' is not a number of seconds"},
        {"--autopilot --after-outcome -1", "--after-outcome: -1 is out of range (at least 0"},
        {"--after-outcome 5", "--after-outcome needs --autopilot"},
        {"--campaign --scene GamePlay", "--scene cannot go with it"},
        {"--level 3 --campaign", "--level cannot go with it"},
        {"--campaign --bus 1", "--bus cannot go with it"},
        {"--campaign --autopilot", "--autopilot cannot go with it"},
        {"--campaign=1", "--campaign takes no value"},
    };
    for (const Case& c : cases) {
        try {
            Options::parse(words(c.line));
            // Reached only when parse did not throw. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.line << "\n  gave: " << e.what() << "\n  want: " << c.message;
        }
    }
    EXPECT_THROW(Options::parse(words("--at 2"), Options::Program::Window), UsageError); // nothing to shoot
    try {
        Options::parse(words("--autopilot --after-outcome 1"), Options::Program::Window);
        ADD_FAILURE() << "the window accepted --after-outcome";
    } catch (const UsageError& e) {
        EXPECT_NE(std::string(e.what()).find("--after-outcome is an option of the headless runner"), std::string::npos);
    }
    EXPECT_THROW(Options::parse(words("--pose-every 1"), Options::Program::Window), UsageError);
    try {
        Options::parse(words("--touch=on"), Options::Program::Window);
        ADD_FAILURE() << "the window accepted --touch=on";
    } catch (const UsageError& e) {
        EXPECT_NE(std::string(e.what()).find("--touch takes no value"), std::string::npos) << e.what();
    }
    // The value must match exactly: "Low" with a capital is refused although "low" is accepted.
    // Only the option's name is looked for in the message.
    for (const char* bad : {"--graphics medium", "--graphics Low", "--graphics="}) {
        try {
            Options::parse(words(bad), Options::Program::Window);
            ADD_FAILURE() << "the window accepted " << bad;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find("--graphics"), std::string::npos) << e.what();
        }
    }
    // The arguments are listed directly because words() drops empty ones and could not produce
    // this case.
    EXPECT_THROW(Options::parse({"--data-dir", ""}), UsageError);
}
