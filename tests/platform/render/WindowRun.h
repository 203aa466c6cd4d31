#pragma once
// Runs of the busgame binary of this build, for the tests that check its window from outside:
// the process is started without a shell, its standard error kept, and its screenshots read
// back as pixels.
#include <string>
#include <vector>

#include "TempDir.h"

namespace windowrun {

struct Finished {
    int exitCode = -1; // -1 when it did not exit normally
    std::string err;
};

// Runs to the end in `work` (its standard error goes to work/stderr.txt); `unset` names
// environment variables the child does not get.
Finished busgame(const std::vector<std::string>& args, const TempDir& work, const std::vector<std::string>& unset = {});

// A display to open the window on (CTest runs these tests under xvfb-run).
bool displayNamed();

// A screenshot's pixels, RGB.
struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;

    std::vector<int> at(int x, int y) const;
    // The pixel at a reference-screen point of the game's UI while banners keep the 50-pixel
    // band at the top of this 1280 x 720 picture (the UI is laid out below it, a little smaller).
    std::vector<int> belowBanners(float x, float y) const;
    // Mean absolute difference per channel against another picture of the same size.
    double differenceTo(const Png& o) const;
    // Standard deviation of all channel values: 0 for a blank frame.
    double spread() const;
    // The same within a rectangle: text and drawn shapes vary, an empty fill does not.
    double spreadIn(int x0, int y0, int x1, int y1) const;
};

// An empty Png when the file is missing or not a picture.
Png load(const std::string& path);

} // namespace windowrun
