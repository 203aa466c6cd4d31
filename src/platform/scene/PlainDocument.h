#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rt {

// A well-formed JSON document of plain ASCII text, parsed into one flat block of memory: the
// fast way in for the scene files the game ships. A level scene is ~60k values; as nlohmann's
// tree each one is an allocation (std::map nodes, strings), page-faulted in and freed again one
// by one. Here the values sit in a few large chunks freed at once, and strings without escapes
// point into the text itself, so the text must outlive the document.
//
// parse() takes only what it can give exactly as nlohmann would read it; on anything else -- any
// syntax error, a key given twice in one object, non-ASCII text, \u escapes, whole numbers out of
// range, nesting deeper than kMaxDepth -- it returns false and the caller asks nlohmann's strict
// parser, which gives the tree or the exact message.
class PlainDocument {
public:
    static constexpr size_t kMaxDepth = 512;

    struct Member;
    struct Value {
        enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
        Kind kind = Kind::Null;
        bool boolean = false;
        uint32_t size = 0; // characters of a string, values of an array, members of an object
        union {
            int64_t integer;
            uint64_t whole;
            double number;
            const char* text;
            const Value* items;
            const Member* members;
        };

        Value() : integer(0) {}

        bool isObject() const { return kind == Kind::Object; }
        bool isArray() const { return kind == Kind::Array; }
        bool isString() const { return kind == Kind::String; }
        bool isNull() const { return kind == Kind::Null; }
        bool isBoolean() const { return kind == Kind::Boolean; }
        bool isNumber() const { return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float; }
        bool isWhole() const { return kind == Kind::Integer || kind == Kind::Unsigned; }
        // Any number as a double, as nlohmann's get<double>() reads it.
        double toDouble() const {
            return kind == Kind::Float ? number : kind == Kind::Integer ? double(integer) : double(whole);
        }
        std::string_view string() const { return {text, size}; }
        const Value& item(size_t i) const { return items[i]; }
        // The value of a key, or null when the object has none (keys are unique).
        const Value* find(std::string_view key) const;
    };
    struct Member {
        const char* key;
        uint32_t keySize;
        Value value;
        std::string_view name() const { return {key, keySize}; }
    };

    PlainDocument();
    ~PlainDocument();
    PlainDocument(const PlainDocument&) = delete;
    PlainDocument& operator=(const PlainDocument&) = delete;

    // Told of each item of the top-level object's "objects" list as soon as the item is read,
    // while the rest of the text is still being parsed (on the parser's thread). An item's own
    // members, lists and strings stay where they are; the item itself is a copy, as the list's
    // final place is known only at its end.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void rootObject(const Value& item) = 0;
        // Asked after each item: true ends the parse there, as a failure.
        virtual bool stopped() = 0;
    };

    // Parses `text` (which must stay alive and unchanged while the document is used).
    bool parse(const std::string& text, Listener* listener = nullptr);
    const Value& root() const { return root_; }

    // The same value as nlohmann's tree, as its own parser would have built it.
    static nlohmann::json toJson(const Value& v);

private:
    class Parser;
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        size_t size;
    };

    // Memory for the document's arrays, members and unescaped strings; freed with the document.
    void* allocate(size_t bytes);

    Value root_;
    std::vector<Chunk> chunks_;
    char* free_ = nullptr;
    size_t left_ = 0;
};

} // namespace rt
