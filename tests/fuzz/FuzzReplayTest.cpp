// Every saved input of every fuzz target, run once through the target as the fuzzer runs it.
// Seeds must keep every promise (a seed that reaches an open finding's check is not run, which
// libFuzzer's merged corpora may hold); the inputs of mended findings must run and keep every
// promise; an input named known-* is the reproducer of an open finding and must still be
// recognised as that finding, so that a fix which removes the finding's check also renames its
// reproducer (and it is replayed from then on).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace fuzz {
// gtest names the case by the target, not by its bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
} // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsIn(const std::string& kind, const std::string& target) {
    std::vector<fs::path> files;
    fs::path dir = fs::path(BUSGAME_FUZZ_DIR) / kind / target;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FuzzReplayTest : public testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplayTest, SeedsAndMendedFindingsPassAndOpenFindingsAreStillKnown) {
    const fuzz::Target& target = GetParam();
    std::vector<fs::path> seeds = inputsIn("corpus", target.name);
    ASSERT_FALSE(seeds.empty()) << "no seeds for " << target.name;
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.string());
        target.run(bytesOf(seed));
    }
    for (const fs::path& input : inputsIn("regressions", target.name)) {
        SCOPED_TRACE(input.string());
        bool known = input.filename().string().rfind("known-", 0) == 0;
        fuzz::Outcome outcome = target.run(bytesOf(input));
        if (known)
            EXPECT_EQ(outcome, fuzz::Outcome::Known)
                << "this open finding is no longer recognised: if it is mended, drop the known- prefix";
        else
            EXPECT_EQ(outcome, fuzz::Outcome::Checked) << "a mended finding still reaches an open finding's check";
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, testing::ValuesIn(fuzz::kTargets),
                         [](const testing::TestParamInfo<fuzz::Target>& info) {
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

} // namespace
