// The flat document of plain scene text.
//
//   memory     chunks handed out front to back, freed with the document
//   Parser     a pointer over the text; open lists and objects gather on two stacks and are
//              copied out whole when they close
//   look-ups   find, toJson
#include "platform/scene/PlainDocument.h"

#include "platform/scene/DecimalText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace rt {

static_assert(std::endian::native == std::endian::little, "the parser reads text 8 bytes to a word, first byte lowest");

// ---- memory -----------------------------------------------------------------------------------

PlainDocument::PlainDocument() = default;
PlainDocument::~PlainDocument() = default;

void* PlainDocument::allocate(size_t bytes) {
    bytes = (bytes + 7) & ~size_t(7);
    if (bytes > left_) {
        // Doubling chunks: a level scene takes a handful; memory never written is never touched.
        size_t size = std::max(bytes, chunks_.empty() ? size_t(64) << 10 : chunks_.back().size * 2);
        chunks_.push_back({std::unique_ptr<char[]>(new char[size]), size});
        free_ = chunks_.back().bytes.get();
        left_ = size;
    }
    void* p = free_;
    free_ += bytes;
    left_ -= bytes;
    return p;
}

// ---- Parser -----------------------------------------------------------------------------------

class PlainDocument::Parser {
public:
    Parser(PlainDocument& doc, const std::string& text, Listener* listener)
        : doc_(doc), p_(text.data()), end_(text.data() + text.size()), listener_(listener) {}

    bool parse(Value& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    // Eight bytes of text as one word, the first byte lowest; a flag is a byte's top bit.
    static constexpr uint64_t kEightSpaces = 0x2020202020202020ull;
    static constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    static constexpr uint64_t kTop = 0x8080808080808080ull;
    static uint64_t load8(const char* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    // Flags the bytes that are not zero (the sums stay within each byte).
    static uint64_t nonZeroBytes(uint64_t w) { return (((w & kLow7) + kLow7) | w) & kTop; }
    static uint64_t zeroBytes(uint64_t w) { return ~nonZeroBytes(w) & kTop; }
    // Flags the bytes a string's plain run stops at: a quote, a backslash, a control character
    // (below 0x20) or any byte of 0x80 and above.
    static uint64_t specialBytes(uint64_t w) {
        uint64_t control = ~((w & kLow7) + 0x6060606060606060ull) & kTop;
        return (w & kTop) | control | zeroBytes(w ^ 0x2222222222222222ull) | zeroBytes(w ^ 0x5c5c5c5c5c5c5c5cull);
    }
    static size_t firstFlagged(uint64_t flags) { return size_t(std::countr_zero(flags)) / 8; }

    void skipSpace() {
        // Written scenes are indented: half of a level's text is runs of spaces after a line
        // break, measured 8 bytes at a time. Most calls find no white space at all, and one
        // comparison tells every byte above the space from it.
        while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
            while (end_ - p_ >= 8) {
                uint64_t other = nonZeroBytes(load8(p_) ^ kEightSpaces);
                if (other) {
                    p_ += firstFlagged(other);
                    break;
                }
                p_ += 8;
            }
        }
    }
    bool literal(const char* word, size_t n) {
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool value(Value& out, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': return object(out, depth + 1);
        case '[': return array(out, depth + 1);
        case '"': out.kind = Value::Kind::String; return string(out.text, out.size);
        case 't': out.kind = Value::Kind::Boolean; out.boolean = true; return literal("true", 4);
        case 'f': out.kind = Value::Kind::Boolean; out.boolean = false; return literal("false", 5);
        case 'n': out.kind = Value::Kind::Null; return literal("null", 4);
        default: return number(out);
        }
    }

    template <class T>
    const T* copyOut(std::vector<T>& stack, size_t from) {
        size_t n = stack.size() - from;
        if (n == 0) return nullptr;
        T* dst = static_cast<T*>(doc_.allocate(n * sizeof(T)));
        std::uninitialized_copy(stack.begin() + std::ptrdiff_t(from), stack.end(), dst);
        stack.resize(from);
        return dst;
    }

    bool object(Value& out, size_t depth) {
        if (depth > kMaxDepth) return false;
        out.kind = Value::Kind::Object;
        ++p_;
        skipSpace();
        size_t from = members_.size();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out.size = 0;
            out.members = nullptr;
            return true;
        }
        while (true) {
            if (p_ == end_ || *p_ != '"') return false;
            Member m;
            if (!string(m.key, m.keySize)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            // The top-level "objects" list is the one whose items a listener hears of.
            streamNext_ = listener_ && depth == 1 && m.name() == "objects";
            bool read = value(m.value, depth);
            streamNext_ = false;
            if (!read) return false;
            members_.push_back(m);
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                break;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
        if (hasRepeatedKey(from)) return false;
        out.size = uint32_t(members_.size() - from);
        out.members = copyOut(members_, from);
        return true;
    }

    // The scene's objects have a handful of keys each: a pairwise look is the quickest.
    bool hasRepeatedKey(size_t from) {
        size_t n = members_.size() - from;
        const Member* m = members_.data() + from;
        if (n <= 16) {
            for (size_t i = 1; i < n; ++i)
                for (size_t j = 0; j < i; ++j)
                    if (m[i].name() == m[j].name()) return true;
            return false;
        }
        std::vector<std::string_view> keys;
        keys.reserve(n);
        for (size_t i = 0; i < n; ++i) keys.push_back(m[i].name());
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
    }

    bool array(Value& out, size_t depth) {
        if (depth > kMaxDepth) return false;
        bool stream = streamNext_; // only this list, not the lists inside its items
        streamNext_ = false;
        out.kind = Value::Kind::Array;
        ++p_;
        skipSpace();
        size_t from = items_.size();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out.size = 0;
            out.items = nullptr;
            return true;
        }
        while (true) {
            Value v;
            if (!value(v, depth)) return false;
            items_.push_back(v);
            if (stream) {
                listener_->rootObject(v);
                if (listener_->stopped()) return false;
            }
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                break;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
        out.size = uint32_t(items_.size() - from);
        out.items = copyOut(items_, from);
        return true;
    }

    // A string without escapes stays in the text; one with them is written out decoded.
    bool string(const char*& text, uint32_t& size) {
        ++p_;
        const char* start = p_;
        bool escaped = false;
        while (true) {
            // Plain text, 8 bytes at a time, up to the next byte that needs a look.
            while (end_ - p_ >= 8) {
                uint64_t special = specialBytes(load8(p_));
                if (special) {
                    p_ += firstFlagged(special);
                    break;
                }
                p_ += 8;
            }
            if (p_ == end_) return false;
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c < 0x20 || c >= 0x80) return false;
            if (c == '\\') {
                escaped = true;
                if (++p_ == end_) return false;
            }
            ++p_;
        }
        const char* stop = p_++;
        if (size_t(stop - start) > UINT32_MAX) return false;
        if (!escaped) {
            text = start;
            size = uint32_t(stop - start);
            return true;
        }
        char* out = static_cast<char*>(doc_.allocate(size_t(stop - start)));
        char* o = out;
        for (const char* s = start; s != stop; ++s) {
            if (*s != '\\') {
                *o++ = *s;
                continue;
            }
            switch (*++s) {
            case '"': *o++ = '"'; break;
            case '\\': *o++ = '\\'; break;
            case '/': *o++ = '/'; break;
            case 'b': *o++ = '\b'; break;
            case 'f': *o++ = '\f'; break;
            case 'n': *o++ = '\n'; break;
            case 'r': *o++ = '\r'; break;
            case 't': *o++ = '\t'; break;
            default: return false; // \u and anything invalid
            }
        }
        text = out;
        size = uint32_t(o - out);
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's grammar; whole numbers as nlohmann reads them (unsigned without a sign, signed with
    // one), other numbers by strtod as it does. A whole number out of range is left to nlohmann.
    // The digits are gathered on the way for shortDecimal.
    bool number(Value& out) {
        const char* start = p_;
        bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !digit(*p_)) return false;
        Decimal dec;
        if (*p_ == '0') {
            dec.add(0);
            ++p_;
        } else {
            for (; p_ != end_ && digit(*p_); ++p_) dec.add(*p_ - '0');
        }
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            if (++p_ == end_ || !digit(*p_)) return false;
            for (; p_ != end_ && digit(*p_); ++p_) {
                dec.add(*p_ - '0');
                --dec.scale;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            bool down = false;
            if (++p_ != end_ && (*p_ == '+' || *p_ == '-')) down = *p_++ == '-';
            if (p_ == end_ || !digit(*p_)) return false;
            int e = 0, n = 0;
            for (; p_ != end_ && digit(*p_); ++p_, ++n) e = n < 3 ? e * 10 + (*p_ - '0') : e;
            if (n > 3) dec.digits = Decimal::kTooLong; // an exponent of more than three digits
            dec.scale += down ? -e : e;
        }
        if (whole) {
            uint64_t v = dec.mantissa;
            if (dec.digits > Decimal::kExact) {
                // Too many digits to have been gathered: add them up again, watching for overflow.
                v = 0;
                for (const char* d = start + (negative ? 1 : 0); d != p_; ++d) {
                    if (v > (UINT64_MAX - uint64_t(*d - '0')) / 10) return false;
                    v = v * 10 + uint64_t(*d - '0');
                }
            }
            if (!negative) {
                out.kind = Value::Kind::Unsigned;
                out.whole = v;
                return true;
            }
            if (v > uint64_t(INT64_MAX) + 1) return false;
            out.kind = Value::Kind::Integer;
            out.integer = v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(v);
            return true;
        }
        if (shortDecimal(dec, negative, out.number)) {
            out.kind = Value::Kind::Float;
            return true;
        }
        double exact = 0;
        if (DecimalText::read(start, p_, exact) && std::isfinite(exact)) {
            out.kind = Value::Kind::Float;
            out.number = exact;
            return true;
        }
        // strtod stops at the first character that is not part of the number; the text's own
        // terminating zero bounds the last one.
        char* stop = nullptr;
        double d = std::strtod(start, &stop);
        if (stop != p_ || !std::isfinite(d)) return false;
        out.kind = Value::Kind::Float;
        out.number = d;
        return true;
    }

    // A number's digits (before any exponent) as one whole number while there are few enough
    // to be exact, and where its decimal point goes.
    struct Decimal {
        static constexpr int kExact = 19;         // digits any uint64_t holds
        static constexpr int kTooLong = 1 << 20;  // marks a number no short way takes
        uint64_t mantissa = 0;
        int digits = 0;
        int scale = 0; // powers of ten: minus the digits after the point, plus the exponent
        void add(int d) {
            if (++digits <= kExact) mantissa = mantissa * 10 + uint64_t(d);
        }
    };

    // A scene's tens of thousands of numbers like -12.75, without strtod: when the digits make
    // a whole number below 10^15 (so below 2^53) and the decimal point moves it by at most 22
    // places, both are exact doubles and one division (or product) rounds once, correctly, to
    // strtod's very result.
    static bool shortDecimal(const Decimal& dec, bool negative, double& out) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (dec.digits > 15 || dec.scale < -22 || dec.scale > 22) return false;
        double m = double(dec.mantissa); // exact: below 10^15
        double v = dec.scale < 0 ? m / kPowers[-dec.scale] : m * kPowers[dec.scale];
        out = negative ? -v : v;
        return true;
    }

    PlainDocument& doc_;
    const char* p_;
    const char* end_;
    std::vector<Value> items_;    // the values of the open lists, innermost last
    std::vector<Member> members_; // the members of the open objects, innermost last
    Listener* listener_;
    bool streamNext_ = false; // the value about to be read is the top-level "objects"
};

bool PlainDocument::parse(const std::string& text, Listener* listener) {
    chunks_.clear();
    free_ = nullptr;
    left_ = 0;
    root_ = Value();
    Parser parser(*this, text, listener);
    if (parser.parse(root_)) return true;
    root_ = Value();
    return false;
}

// ---- look-ups ---------------------------------------------------------------------------------

const PlainDocument::Value* PlainDocument::Value::find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (uint32_t i = 0; i < size; ++i)
        if (members[i].name() == key) return &members[i].value;
    return nullptr;
}

nlohmann::json PlainDocument::toJson(const Value& v) {
    using json = nlohmann::json;
    switch (v.kind) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Boolean: return v.boolean;
    case Value::Kind::Integer: return json::number_integer_t(v.integer);
    case Value::Kind::Unsigned: return json::number_unsigned_t(v.whole);
    case Value::Kind::Float: return json::number_float_t(v.number);
    case Value::Kind::String: return std::string(v.string());
    case Value::Kind::Array: {
        json out = json::array();
        auto& list = out.get_ref<json::array_t&>();
        list.reserve(v.size);
        for (uint32_t i = 0; i < v.size; ++i) list.push_back(toJson(v.items[i]));
        return out;
    }
    case Value::Kind::Object: {
        json out = json::object();
        auto& map = out.get_ref<json::object_t&>();
        for (uint32_t i = 0; i < v.size; ++i) map.emplace(std::string(v.members[i].name()), toJson(v.members[i].value));
        return out;
    }
    }
    return nullptr;
}

} // namespace rt
