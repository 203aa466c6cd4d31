#pragma once
// Reading a file that the game takes in whole (a scene file, a script, a settings file, a sound,
// a model):
// only a regular file, and only up to a size the caller names. A FIFO would block the game for
// good and a device (/dev/zero) would read until memory runs out; both are refused before a byte
// is read, and so is a file larger than the cap.
//
//   std::string text = rt::WholeFile::read(path, rt::WholeFile::kSceneLimit);  // throws WholeFileError
//
// The error's text is the reason alone ("a folder, not a file", "a FIFO, not a regular file",
// "cannot open the file (Too many open files)"), so that each caller puts its own name for the
// file in front of it.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rt {

class WholeFileError : public std::runtime_error {
public:
    explicit WholeFileError(const std::string& why) : std::runtime_error(why) {}
};

class WholeFile {
public:
    // Caps, many times the largest file of each kind the game ships.
    static constexpr uint64_t kSettingsLimit = 1u << 20;  // settings, ad settings: 1 MB
    static constexpr uint64_t kScriptLimit = 16u << 20;   // runner scripts
    static constexpr uint64_t kSceneLimit = 256u << 20;   // scene files (a level scene is 2 MB)
    static constexpr uint64_t kSoundLimit = 256u << 20;   // sound clips
    static constexpr uint64_t kModelLimit = 256u << 20;   // glTF binaries

    // The reason given when nothing is there.
    static constexpr const char* kNoSuchFile = "no such file";

    // The whole file at `path` (a link is followed). Throws WholeFileError: no such file, not a
    // regular file (what it is instead), larger than `limit` bytes, or the system's reason why it
    // cannot be opened or read.
    static std::string read(const std::string& path, uint64_t limit);

    // Why `path` (a link followed) is not a regular file that can be read, in the words of
    // read()'s errors; "" when it is one. Opens nothing, so it never blocks.
    static std::string whyNotReadable(const std::string& path);

    // "1 MB", "256 MB", "512 bytes": a cap as a message says it.
    static std::string sizeText(uint64_t bytes);
};

} // namespace rt
