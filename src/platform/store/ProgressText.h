#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace rt {

// The saved progress as one text item of the browser's storage, and the item's name.
//
// The whole store is one item, so that a commit is one setItem(): the browser keeps all of its
// writes or none of them, as SQLite's transaction does on the desktop. The text is a header line
// and one line per key in key order, `<key> <value>\n`, the key with every byte outside '!'..'~'
// and every '%' written as %XX, the value in plain decimal. It is all ASCII, so it passes between
// C++ and JavaScript unchanged.
class ProgressText {
public:
    static constexpr const char* kHeader = "busgame progress 1";
    // A text longer than this is not progress the game wrote (a store of every key the game has
    // holds a few kilobytes); it is read as damage rather than parsed.
    static constexpr size_t kMaxBytes = 16u << 20;

    // The storage key of the store at `path` (the data folder's progress file, which tells one
    // profile from another): "busgame:" and the path, escaped as keys are.
    static std::string itemKey(const std::string& path);
    // The name a damaged store at `path` is kept under: the first free one, as on the desktop.
    static std::string keptPath(const std::string& path, int n);

    static std::string encode(const std::map<std::string, int32_t>& rows);

    struct Decoded {
        std::map<std::string, int32_t> rows;
        // Why the text is not usable progress, for the player's notice; empty when it is.
        std::string damage;
    };
    // An empty text is a store that holds nothing yet, like a zero-length file on the desktop.
    static Decoded decode(const std::string& text);

    static std::string escape(const std::string& raw);
};

} // namespace rt
