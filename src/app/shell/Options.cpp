/*
 * Turns the command line of either program into an Options value, or throws UsageError with a
 * message for the user. The parser walks the arguments once, splits off an inline value, checks
 * the name, and then sets a flag or reads and range-checks a value. Reading a value can move the
 * shared position on, so the walk and the value reader must agree on which argument comes next.
 * Rules that tie options together are checked after the walk, which lets options come in any
 * order. The help text is put together separately, by hand, and has to be kept in step with the
 * parser.
 */
#include "app/shell/Options.h"

#include <cstdio>
#include <set>

#include "app/shell/Numbers.h"
#include "platform/core/Quote.h"

namespace shell {

namespace {

// The position in the argument list, shared by the loop in parse and by value(). It holds the list
// by reference, so the list must outlive it.
struct Reader {
    explicit Reader(const std::vector<std::string>& a) : args(a) {}
    const std::vector<std::string>& args;
    size_t i = 0;
    // Names as given, without any "=value". Besides catching duplicates, it tells the checks after
    // the loop whether an option was written at all.
    std::set<std::string> seen;

    // The value of option `name`, from "--name=value" or the next argument.
    std::string value(const std::string& name, const std::optional<std::string>& inlineValue) {
        // An inline value leaves the position alone. It also skips the "--" test below, so
        // "--script=--x" is the way to pass a value that begins with two dashes.
        if (inlineValue) {
            if (inlineValue->empty()) throw UsageError(name + " needs a value");
            return *inlineValue;
        }
        if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
        // Moves onto the value so that the loop's own increment then lands on the next option:
        // with "--level 2 --bus 1", i goes from 0 to 1 here and to 2 in the loop. A single dash
        // passes, which "--trace -" relies on.
        const std::string& v = args[++i];
        // "--scene --level 2" forgot the scene; a value never starts with "--".
        if (v.rfind("--", 0) == 0) throw UsageError(name + " needs a value before " + v);
        if (v.empty()) throw UsageError(name + " needs a value");
        return v;
    }
};

// Text too large for int64 is reported as not a whole number, because parseInteger returns nullopt
// for it too.
int selectionValue(const std::string& name, const std::string& text) {
    auto v = parseInteger(text);
    if (!v) throw UsageError(name + ": " + rt::inQuotes(text) + " is not a whole number");
    // The range is tested on the 64-bit value, before the cast to int could cut it down.
    if (*v < 0 || *v > Options::kMaxSelection)
        throw UsageError(name + ": " + rt::clipped(text, rt::kMaxQuoted) + " is out of range (0 to " + std::to_string(Options::kMaxSelection) + ")");
    return int(*v);
}

// The upper limit is always allowed; lowIncluded decides about the lower one. "--seconds 0" is
// refused because it passes false, while "--at 0" is within range because it passes true.
double secondsValue(const std::string& name, const std::string& text, double low, bool lowIncluded, double high) {
    auto v = parseDecimal(text);
    if (!v) throw UsageError(name + ": " + rt::inQuotes(text) + " is not a number of seconds");
    if (*v < low || (!lowIncluded && *v == low) || *v > high) {
        auto num = [](double d) {
            // std::to_string writes six decimals, so 0.001 comes out as "0.001000" and is trimmed
            // to "0.001".
            std::string s = std::to_string(d);
            while (s.size() > 1 && s.back() == '0') s.pop_back();
            // The point ends the trimming of zeros, so 600 goes from "600.000000" to "600." to
            // "600" and keeps its own zeros.
            if (s.back() == '.') s.pop_back();
            return s;
        };
        throw UsageError(name + ": " + rt::clipped(text, rt::kMaxQuoted) + " is out of range (" + (lowIncluded ? "at least " : "more than ") +
                         num(low) + " and at most " + num(high) + ")");
    }
    return *v;
}

} // namespace

Options Options::parse(int argc, const char* const* argv, Program program) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, program);
}

Options Options::parse(const std::vector<std::string>& args, Program program) {
    Options o;
    o.program = program;
    Reader r(args);
    for (; r.i < args.size(); ++r.i) {
        const std::string& arg = args[r.i];
        // Single-dash options, stray words and a bare "--" all end here, since values were already
        // consumed together with their option.
        if (arg.rfind("--", 0) != 0 || arg == "--") throw UsageError("unexpected argument " + rt::inQuotes(arg));
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only, so "--root=a=b" gives the value "a=b". An empty value
        // after '=' still counts as present.
        if (auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        bool windowOnly = name == "--screenshot" || name == "--at" || name == "--touch" || name == "--graphics" ||
                          name == "--settings-page" || name == "--screenshot-size";
        if (windowOnly && program == Program::Sim)
            throw UsageError(name + " is an option of the window game (busgame), not of busgame-sim");
        bool simOnly = name == "--pose-every" || name == "--after-outcome";
        if (simOnly && program == Program::Window)
            throw UsageError(name + " is an option of the headless runner (busgame-sim), not of busgame");
        // Every accepted option must be listed here, including those limited to one program above.
        // A name listed without a branch below would have its value read and dropped without an
        // error.
        static const std::set<std::string> known = {
            "--scene", "--level", "--bus", "--data-dir", "--script", "--seconds", "--step", "--seed",
            "--trace", "--root", "--autopilot", "--help", "--screenshot", "--at",
            "--pose-every", "--after-outcome", "--ads", "--ads-offline", "--campaign", "--touch", "--graphics",
            "--settings-page", "--screenshot-size"};
        if (!known.count(name)) throw UsageError("unknown option " + rt::inQuotes(arg));
        // The name has lost its value by now, so "--level=1 --level 2" counts as a repeat.
        if (!r.seen.insert(name).second) throw UsageError(name + " is given more than once");

        // Options without a value. The chain of conditions picks the member to set, and its last
        // arm is adsOffline, so a new flag needs its own arm as well as its name in this test.
        // --help does not stop the parsing: a bad argument after it still throws.
        if (name == "--autopilot" || name == "--help" || name == "--ads-offline" || name == "--campaign" ||
            name == "--touch") {
            if (inlineValue) throw UsageError(name + " takes no value");
            (name == "--help"        ? o.help
             : name == "--autopilot" ? o.autopilot
             : name == "--campaign"  ? o.campaign
             : name == "--touch"     ? o.touch
                                     : o.adsOffline) = true;
            continue;
        }
        std::string v = r.value(name, inlineValue);
        if (name == "--scene") o.scene = v;
        else if (name == "--level") o.level = selectionValue(name, v);
        else if (name == "--bus") o.bus = selectionValue(name, v);
        else if (name == "--data-dir") o.dataDir = v;
        else if (name == "--script") o.script = v;
        else if (name == "--seconds") o.seconds = secondsValue(name, v, 0, false, kMaxSeconds);
        else if (name == "--step") {
            o.step = secondsValue(name, v, kMinStep, true, kMaxStep);
            // Kept apart from the value, so a step equal to the default can still be told from no
            // step given.
            o.stepGiven = true;
        } else if (name == "--seed") {
            // Any 64-bit value is a seed, but only written as plain decimal digits.
            bool digits = !v.empty() && v.size() <= 20 && v.find_first_not_of("0123456789") == std::string::npos;
            // Read by hand because parseInteger stops at the int64 range, half of what a seed may
            // hold.
            unsigned long long seed = 0;
            bool overflow = false;
            for (char c : digits ? v : std::string()) {
                unsigned d = unsigned(c - '0');
                // Tests before multiplying whether seed * 10 + d still fits. After
                // 1844674407370955161 a final 5 gives exactly the maximum and passes; a final 6
                // sets overflow. The flag stays set, so the wrapped number is thrown away below.
                if (seed > (UINT64_MAX - d) / 10) overflow = true;
                seed = seed * 10 + d;
            }
            if (!digits || overflow)
                throw UsageError("--seed: " + rt::inQuotes(v) + " is not a whole number from 0 to 18446744073709551615");
            o.seed = seed;
        } else if (name == "--trace") o.trace = v;
        else if (name == "--root") o.root = v;
        else if (name == "--ads") o.ads = v;
        else if (name == "--pose-every") o.poseEvery = secondsValue(name, v, 0, false, kMaxSeconds);
        else if (name == "--after-outcome") o.afterOutcome = secondsValue(name, v, 0, true, kMaxSeconds);
        else if (name == "--screenshot") o.screenshot = v;
        else if (name == "--at") o.at = secondsValue(name, v, 0, true, kMaxSeconds);
        else if (name == "--graphics") {
            if (v != "auto" && v != "high" && v != "low")
                throw UsageError("--graphics: " + rt::inQuotes(v) + " is not one of auto, high and low");
            o.graphics = v;
        } else if (name == "--settings-page") {
            if (v != "sound" && v != "controls" && v != "display" && v != "keys")
                throw UsageError("--settings-page: " + rt::inQuotes(v) + " is not one of sound, controls, display, keys");
            o.settingsPage = v;
        } else if (name == "--screenshot-size") {
            // W x H CSS pixels at a pixel ratio R: a picture of W*R x H*R pixels, as a page of
            // that size on a screen of that ratio would draw it.
            int w = 0, h = 0, ratio = 1;
            char x = 0, at = 0, rest = 0;
            // The count of converted fields tells the forms apart: "844x390" gives 3 and leaves
            // the ratio at 1, "844x390@2" gives 5. The last %c catches trailing text: "844x390@2x"
            // gives 6 and is refused.
            int got = std::sscanf(v.c_str(), "%d%c%d%c%d%c", &w, &x, &h, &at, &ratio, &rest);
            bool ok = (got == 3 && x == 'x') || (got == 5 && x == 'x' && at == '@');
            // The single limits come before the products, so these stay small enough for int. A
            // width of 4096 passes at ratio 2 (8192) but not at ratio 3 (12288).
            if (!ok || w < 160 || h < 90 || w > 4096 || h > 4096 || ratio < 1 || ratio > 4 || w * ratio > 8192 || h * ratio > 8192)
                throw UsageError("--screenshot-size: " + rt::inQuotes(v) +
                                 " is not WIDTHxHEIGHT or WIDTHxHEIGHT@RATIO (160 to 4096 pixels, a ratio of 1 to 4)");
            o.screenshotWidth = w;
            o.screenshotHeight = h;
            o.screenshotRatio = ratio;
        }
    }
    if (o.at && o.screenshot.empty()) throw UsageError("--at needs --screenshot");
    if (!o.settingsPage.empty() && o.screenshot.empty()) throw UsageError("--settings-page needs --screenshot");
    // Asks the set of given names rather than the size, so writing out the default size without
    // --screenshot is refused too.
    if (r.seen.count("--screenshot-size") && o.screenshot.empty()) throw UsageError("--screenshot-size needs --screenshot");
    // Runs before the campaign check, so "--campaign --after-outcome 5" gets this message.
    if (o.afterOutcome && !o.autopilot)
        throw UsageError("--after-outcome needs --autopilot (without it an outcome does not end the run)");
    if (o.campaign) {
        // The campaign plays from the title screen through the menus, choosing levels and buses
        // itself, with its own autopilot: a level, bus or scene of the command line would be
        // choices it cannot honour.
        for (const char* clash : {"--scene", "--level", "--bus", "--autopilot", "--after-outcome"})
            if (r.seen.count(clash)) throw UsageError(std::string("--campaign plays every level from the title screen: ") + clash + " cannot go with it");
    }
    return o;
}

// Limits and defaults in this text are plain words, not built from the constants parse uses, so a
// changed limit such as kMinStep has to be changed here as well.
std::string Options::usage(Program program) {
    std::string u = std::string("Usage: ") + programName(program) + " [options]\n";
    u += program == Program::Sim ? "Runs the bus game without a window, at a fixed frame step, for tests and tools.\n"
                                 : "Plays the bus game in a window.\n";
    u += "\n"
         "  --scene NAME      start in the named scene (default: scene-list position 0)\n"
         "  --level N         select level N in every mode (as the level selection would)\n"
         "  --bus N           select bus N (as the garage would)\n"
         "  --data-dir DIR    keep the saved progress in DIR (default: the player's data folder)\n"
         "  --script FILE     run the timed actions of FILE (see docs/sim.md)\n";
    // Both programs accept these two options, but the text differs because the headless runner has
    // fixed frames anyway.
    u += program == Program::Sim
             ? "  --seconds S       run S seconds of frames at most (default 600)\n"
               "  --step S          length of one frame in seconds (default 1/60, 0.001 to 0.1)\n"
             : "  --seconds S       quit after S seconds\n"
               "  --step S          run fixed frames of S seconds instead of measuring them\n";
    u += "  --seed N          seed of the game's random numbers (default 1)\n"
         "  --trace FILE      write the run's events as JSON lines to FILE ('-': standard output)\n"
         "  --root DIR        read scenes/ and assets/ from DIR\n"
         "  --autopilot       drive the level's driving line to its end\n"
         "  --campaign        play the whole game from the saved progress, through the menus\n"
         "  --ads FILE        settings of the simulated ad networks (JSON, see docs/ads.md)\n"
         "  --ads-offline     both ad networks offline: every ad request fails\n";
    // The two blocks for one program must match the simOnly and windowOnly tests in parse;
    // otherwise the help offers an option that the program then refuses.
    if (program == Program::Sim)
        u += "  --pose-every S    trace the player bus's pose every S seconds of game time\n"
             "  --after-outcome S with --autopilot, run S seconds past the level's outcome (default 0)\n";
    if (program == Program::Window)
        u += "  --screenshot FILE write a PNG of the window to FILE\n"
             "  --at S            take the screenshot S seconds into the run (default: at the end)\n"
             "  --touch           show the touch controls; the mouse's left button is one finger\n"
             "  --graphics Q      draw with quality auto, high or low (instead of the settings')\n"
             "  --settings-page P with --screenshot, the picture shows the settings open on page P\n"
             "                    (sound, controls, display, keys)\n"
             "  --screenshot-size WxH[@R] the screenshot's size in CSS pixels at pixel ratio R\n"
             "                    (default 1280x720@1; 844x390@2 is a phone lying down)\n";
    u += "  --help            show this text\n";
    if (program == Program::Sim)
        u += "\nExit codes: 0 the run ended as asked, 1 a level failed or the autopilot did not finish,\n"
             "2 bad input (command line, scene, script), 3 a fatal error in the game.\n";
    return u;
}

} // namespace shell
