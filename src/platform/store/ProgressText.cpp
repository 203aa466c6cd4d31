/*
 * Turns a map of keys and 32-bit values into one ASCII text and back. Writing escapes each key, so
 * a line's first space always ends the key. Reading checks the header and the final newline, then
 * undoes the escaping and parses the value line by line; the first fault drops the rows read so
 * far and returns a reason instead. No state is kept between calls.
 */
#include "platform/store/ProgressText.h"

#include <climits>

namespace rt {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool plain(unsigned char c) { return c > ' ' && c <= '~' && c != '%'; }

// Lower case is accepted too, though escape() writes only upper case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// False for a key with a byte that escape() never leaves or a broken %XX.
bool unescape(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            if (!plain(c)) return false;
            out += static_cast<char>(c);
            continue;
        }
        // A '%' too near the end gives -1 here, so a cut escape is refused without reading past
        // the text.
        int hi = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

// Only the form encode() writes: an optional '-', no leading zero, no "-0", within 32 bits.
bool parseValue(const std::string& text, int32_t& out) {
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    const size_t digits = text.size() - i;
    // A lone "-" has no digits and stops before text[i] is read. Ten digits at most keep v below
    // 10^10, so the sum cannot overflow.
    if (digits == 0 || digits > 10 || (text[i] == '0' && (digits > 1 || i == 1))) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    // Negated before the range check, so -2147483648 passes while 2147483648 is refused.
    if (text[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

} // namespace

std::string ProgressText::escape(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (char ch : raw) {
        // Unsigned, so that a byte such as 0xC3 shifts to index 12 and gives "%C3"; a negative
        // char would index outside kHex.
        unsigned char c = static_cast<unsigned char>(ch);
        if (plain(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string ProgressText::itemKey(const std::string& path) { return "busgame:" + escape(path); }

std::string ProgressText::keptPath(const std::string& path, int n) { return path + ".corrupt-" + std::to_string(n); }

std::string ProgressText::encode(const std::map<std::string, int32_t>& rows) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [key, value] : rows) out += escape(key) + " " + std::to_string(value) + "\n";
    return out;
}

ProgressText::Decoded ProgressText::decode(const std::string& text) {
    Decoded d;
    if (text.empty()) return d;
    auto damaged = [&](std::string why) {
        d.rows.clear();
        d.damage = std::move(why);
        return d;
    };
    if (text.size() > kMaxBytes) return damaged("it is larger than 16 MB, far more than saved progress holds");
    const std::string header = std::string(kHeader) + "\n";
    if (text.compare(0, header.size(), header) != 0) {
        const std::string family = "busgame progress ";
        if (text.compare(0, family.size(), family) == 0)
            return damaged("it was written in a format this game does not know");
        return damaged("it is not saved progress");
    }
    // Past this check every line has its newline, so the find() below cannot fail.
    if (text.back() != '\n') return damaged("it is cut short");

    std::string key;
    for (size_t at = header.size(); at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t space = line.find(' ');
        int32_t value = 0;
        if (space == std::string::npos || !unescape(line.substr(0, space), key) ||
            !parseValue(line.substr(space + 1), value))
            return damaged("it holds an entry that is not a text key with a 32-bit integer value");
        // Compared after unescaping, so "%2f" and "/" count as the same key.
        if (!d.rows.emplace(key, value).second) return damaged("it holds the key '" + escape(key) + "' twice");
    }
    return d;
}

} // namespace rt
