/*
 * Starts the game binary as a child process, waits for it to end and hands back its exit code and
 * error text; screenshots are loaded as tightly packed RGB bytes and measured. The pixel measures
 * all work on the buffer that load fills, three bytes per pixel, row by row from the top.
 */
#include "WindowRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace windowrun {

Finished busgame(const std::vector<std::string>& args, const TempDir& work, const std::vector<std::string>& unset) {
    std::vector<std::string> all = {BUSGAME_WINDOW_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers refer into the strings of `all`, which must stay unchanged until the spawn;
    // the list ends with a null pointer.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // No leak check in the child: LeakSanitizer's tracer now and then crashes while it stops the
    // GL driver's threads at the window's exit (seen on a loaded machine), failing a run that
    // worked. The same code is checked for leaks in-process by the drawing tests and in the
    // headless runner.
    std::string asan = "ASAN_OPTIONS=detect_leaks=0";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool keep = std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0;
        // The parent's options are kept and ours appended, since the sanitizer lets a later
        // setting override an earlier one.
        if (!keep) asan = std::string(*e) + ":detect_leaks=0";
        for (const std::string& u : unset)
            if (std::strncmp(*e, (u + "=").c_str(), u.size() + 1) == 0) keep = false;
        if (keep) env.push_back(*e);
    }
    // Added only after the loop, because assigning to `asan` there can move its buffer.
    env.push_back(asan.data());
    env.push_back(nullptr);
    std::string errPath = work.file("stderr.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int rc = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&fa);
    Finished r;
    if (rc != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after the wait, when the child has finished writing.
    r.err = work.read("stderr.txt");
    return r;
}

bool displayNamed() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

std::vector<int> Png::at(int x, int y) const {
    // No bounds check: x must be in 0..w-1 and y in 0..h-1.
    const unsigned char* p = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
    return {p[0], p[1], p[2]};
}

std::vector<int> Png::belowBanners(float x, float y) const {
    // The scale is 670/720, centred sideways: (640, 360) lands at about (640, 385).
    const float band = 50, scale = (720 - band) / 720;
    return at(int((1280 - 1280 * scale) / 2 + x * scale), int(band + y * scale));
}

double Png::differenceTo(const Png& o) const {
    double sum = 0;
    for (size_t i = 0; i < rgb.size() && i < o.rgb.size(); ++i) sum += std::abs(int(rgb[i]) - int(o.rgb[i]));
    return rgb.empty() ? 0 : sum / double(rgb.size());
}

double Png::spread() const { return spreadIn(0, 0, w, h); }

double Png::spreadIn(int x0, int y0, int x1, int y1) const {
    // All three channels share one mean, so flat grey gives 0 but flat (255, 0, 0) about 120.
    double mean = 0, sq = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c : at(x, y)) mean += c, ++n;
    if (n == 0) return 0;
    mean /= n;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c : at(x, y)) sq += (c - mean) * (c - mean);
    return std::sqrt(sq / n);
}

Png load(const std::string& path) {
    Png png;
    int n = 0;
    if (unsigned char* px = stbi_load(path.c_str(), &png.w, &png.h, &n, 3)) {
        png.rgb.assign(px, px + size_t(png.w) * size_t(png.h) * 3);
        stbi_image_free(px);
    }
    return png;
}

} // namespace windowrun
