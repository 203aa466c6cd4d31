// The validating scene loader.
//
//   strict JSON      a parser that refuses duplicate keys
//   one build        Build: the whole document into a detached scene, or one error naming
//                    file, object path, component and field
//     FieldResolver  references by path, assets by name (listed, or found by convention)
//     AssetReader    what the asset kinds' readers use
//     objects        the object tree, then components, then their fields
//   SceneLoader      the public calls
#include "platform/scene/SceneLoader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "platform/core/Runtime.h"

namespace rt {

using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;
// Far deeper than any real scene; they keep a hostile file from exhausting the stack.
constexpr int kMaxObjectDepth = 128;
constexpr size_t kMaxJsonDepth = 512; // above what 128 levels of objects need
// The kind of asset the scene's "sky" names.
constexpr const char* kSkyAssetKind = "material";

// ---- strict JSON --------------------------------------------------------------------------------

// Builds the document like nlohmann's own parser, but refuses a key given twice in one object
// (nlohmann would keep the last value without a word). The object being filled is the set of
// keys seen so far, so the check costs nothing extra.
class StrictBuilder final : public json::json_sax_t {
public:
    explicit StrictBuilder(json& root) : root_(root) {}

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(json::value_t::object); }
    bool start_array(std::size_t) override { return open(json::value_t::array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // One look-up: the key goes in, or is found there already.
        // try_emplace leaves `k` alone when the key is there already, so the message can name it.
        auto [it, added] = stack_.back()->get_ref<json::object_t&>().try_emplace(std::move(k), nullptr);
        if (!added) {
            duplicate_ = k;
            duplicateAt_ = pointerOfTop();
            return false;
        }
        slot_ = &it->second;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        // `position` is just past the offending token; point at its start.
        errorPosition_ = position >= token.size() ? position - token.size() : 0;
        error_ = e.what();
        return false;
    }

    std::string duplicate_, duplicateAt_; // the repeated key and the JSON pointer of its object
    std::string error_;
    std::size_t errorPosition_ = 0;
    bool tooDeep_ = false;

private:
    template <class V>
    bool put(V&& v) {
        place(json(std::forward<V>(v)));
        return true;
    }
    json* place(json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool open(json::value_t t) {
        if (stack_.size() >= kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(place(json(t)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }
    // Only on error: find each open node in its parent.
    std::string pointerOfTop() const {
        std::string p;
        for (size_t i = 1; i < stack_.size(); ++i) {
            const json& parent = *stack_[i - 1];
            if (parent.is_array()) {
                p += "/" + std::to_string(parent.size() - 1);
                continue;
            }
            for (auto it = parent.begin(); it != parent.end(); ++it)
                if (&*it == stack_[i]) p += "/" + it.key();
        }
        return p;
    }

    json& root_;
    std::vector<json*> stack_; // the open arrays and objects, innermost last
    json* slot_ = nullptr;     // the value of the object key just read
};

// The common case, fast: a well-formed document of plain ASCII text, parsed straight into the
// tree with a pointer instead of nlohmann's lexer (which copies every character it reads into
// its error buffer). Anything it does not take -- any error, a key given twice, non-ASCII text,
// \u escapes, number overflow, too deep a nesting -- returns false, and the caller parses the
// text again with nlohmann's parser, which gives the exact message (or, for what this one only
// leaves to it, the same tree).
class QuickParser {
public:
    explicit QuickParser(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool parse(json& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool literal(const char* word, size_t n) {
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    bool value(json& out, size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': return object(out, depth + 1);
        case '[': return array(out, depth + 1);
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't': out = true; return literal("true", 4);
        case 'f': out = false; return literal("false", 5);
        case 'n': out = nullptr; return literal("null", 4);
        default: return number(out);
        }
    }

    bool object(json& out, size_t depth) {
        if (depth > kMaxJsonDepth) return false;
        out = json::object();
        auto& map = out.get_ref<json::object_t&>();
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        while (true) {
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            auto [it, added] = map.try_emplace(std::move(key), nullptr);
            if (!added || !value(it->second, depth)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    bool array(json& out, size_t depth) {
        if (depth > kMaxJsonDepth) return false;
        out = json::array();
        auto& list = out.get_ref<json::array_t&>();
        ++p_;
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        list.reserve(4); // most lists of a scene are positions and colours
        while (true) {
            list.emplace_back();
            if (!value(list.back(), depth)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    bool string(std::string& out) {
        ++p_;
        const char* run = p_; // characters not yet copied
        while (true) {
            if (p_ == end_) return false;
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++p_;
                continue;
            }
            out.append(run, p_);
            if (++p_ == end_) return false;
            switch (*p_) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false; // \u and anything invalid
            }
            run = ++p_;
        }
        out.append(run, p_);
        ++p_;
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // JSON's grammar; whole numbers as nlohmann reads them (unsigned without a sign, signed with
    // one), other numbers by strtod as it does. A whole number out of range is left to nlohmann.
    bool number(json& out) {
        const char* start = p_;
        bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !digit(*p_)) return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && digit(*p_)) ++p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            if (++p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            if (++p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ != end_ && digit(*p_)) ++p_;
        }
        if (whole) {
            uint64_t v = 0;
            for (const char* d = start + (negative ? 1 : 0); d != p_; ++d) {
                if (v > (UINT64_MAX - uint64_t(*d - '0')) / 10) return false;
                v = v * 10 + uint64_t(*d - '0');
            }
            if (!negative) {
                out = json::number_unsigned_t(v);
                return true;
            }
            if (v > uint64_t(INT64_MAX) + 1) return false;
            out = v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -json::number_integer_t(v);
            return true;
        }
        // strtod stops at the first character that is not part of the number; the text's own
        // terminating zero bounds the last one.
        char* stop = nullptr;
        double d = std::strtod(start, &stop);
        if (stop != p_ || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    const char* p_;
    const char* end_;
};

std::string lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') { ++line; column = 1; }
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
std::string withoutExceptionId(const std::string& m) {
    if (!m.empty() && m[0] == '[') {
        size_t close = m.find("] ");
        if (close != std::string::npos) return m.substr(close + 2);
    }
    return m;
}


std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// ---- one build ----------------------------------------------------------------------------------

class Build final : public AssetReader {
public:
    Build(const TypeRegistry& registry, const std::string& root, const std::string& label)
        : registry_(registry), assetsDir_(std::filesystem::path(root) / "assets"), label_(label) {}

    std::unique_ptr<Scene> run(const json& doc, const std::string& name, int buildIndex) {
        scene_ = std::make_unique<Scene>(name);
        scene_->setBuildIndex(buildIndex);

        place_ = {};
        if (!doc.is_object()) fail("expected a JSON object at the top level");
        std::vector<std::string> topKeys{"format", "sky"};
        for (const AssetKindInfo& kind : registry_.assetKinds()) topKeys.push_back(kind.listKey);
        topKeys.push_back("objects");
        checkKeys(doc, topKeys);
        if (!doc.contains("format")) fail("missing \"format\" (this build reads format 1)");
        const json& format = doc["format"];
        if (!format.is_number_integer() || format.get<long long>() != kFormatVersion)
            fail("unsupported \"format\" " + shownValue(format) + " (this build reads format 1)");

        for (const AssetKindInfo& kind : registry_.assetKinds()) readAssets(doc, kind);
        if (doc.contains("sky")) {
            at("key 'sky'");
            const json& sky = doc["sky"];
            if (!sky.is_string()) fail("expected a material name");
            // The sky is drawn with a material; the media module registers that kind.
            Asset* m = findAsset(kSkyAssetKind, sky.get<std::string>());
            if (!m) fail("no material named " + inQuotes(sky.get<std::string>()));
            scene_->setSkyMaterial(m);
        }

        place_ = {};
        if (!doc.contains("objects")) fail("missing \"objects\"");
        const json& objects = doc["objects"];
        if (!objects.is_array()) fail("\"objects\" must be a list of objects");
        for (size_t i = 0; i < objects.size(); ++i) createObject(objects[i], nullptr, i, 1);

        for (auto& o : objects_) addComponents(o);
        for (auto& c : components_) setFields(c);
        return std::move(scene_);
    }

    // ---- FieldResolver ----

    SceneObject* object(const std::string& path) override {
        std::vector<std::string> parts;
        size_t start = 0;
        while (true) {
            size_t slash = path.find('/', start);
            parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // Every step must name exactly one object: the runtime's own lookup takes the first of
        // equal siblings, so an ambiguous path would quietly mean something else at run time.
        SceneObject* cur = nullptr;
        std::string walked;
        for (auto& part : parts) {
            SceneObject* match = nullptr;
            int count = 0;
            size_t n = cur ? cur->childCount() : scene_->rootCount();
            for (size_t i = 0; i < n; ++i) {
                SceneObject& c = cur ? cur->child(i) : scene_->root(i);
                if (c.name() == part) {
                    if (!match) match = &c;
                    ++count;
                }
            }
            std::string at = walked.empty() ? "the scene has" : inQuotes(walked) + " has";
            if (count == 0)
                fail("no object at path " + inQuotes(path) + ": " + at + " no " + (cur ? "child" : "root object") +
                     " named " + inQuotes(part));
            if (count > 1)
                fail("ambiguous path " + inQuotes(path) + ": " + at + " " + std::to_string(count) + " " +
                     (cur ? "children" : "root objects") + " named " + inQuotes(part));
            cur = match;
            walked += (walked.empty() ? "" : "/") + part;
        }
        return cur;
    }

    Asset* asset(const std::string& kind, const std::string& name) override {
        if (Asset* a = findAsset(kind, name)) return a;
        const AssetKindInfo* info = registry_.assetKind(kind);
        if (!info) return nullptr;
        std::string missing = "no " + kind + " named " + inQuotes(name);
        if (info->folder.empty()) fail(missing);
        // An asset the scene does not list is looked up as assets/<folder>/<name><extension>.
        std::string rel = info->folder + "/" + name + info->extension;
        std::string notListed = " (not in \"" + info->listKey + "\"";
        if (!isPlainName(name)) fail(missing + notListed + ")");
        if (!isFile(rel)) fail(missing + notListed + " and no file assets/" + rel + ")");
        return &addAsset(info->fromFile(name, rel, *this));
    }

    const TypeRegistry& registry() const override { return registry_; }

    // ---- AssetReader ----

    void at(const std::string& where) override { place_ = {nullptr, where}; }
    std::string assetPath(const std::string& rel) const override { return (assetsDir_ / rel).string(); }

    // The "file" of a listed asset, checked to exist inside assets/.
    std::string entryFile(const json& entry) override {
        if (!entry.contains("file")) fail("missing \"file\"");
        const json& f = entry["file"];
        if (!f.is_string()) fail("\"file\" must be a path inside assets/");
        std::string rel = f.get<std::string>();
        if (!SceneLoader::isContainedPath(rel))
            fail("file " + inQuotes(rel) + " must be a relative path inside assets/ (no absolute path, no '..')");
        if (!isFile(rel)) fail("no file assets/" + rel);
        return rel;
    }

    [[noreturn]] void fail(const std::string& message) override {
        std::string where = place_.text();
        throw SceneLoadError(label_ + ": " + (where.empty() ? "" : where + ": ") + message);
    }

private:
    // Where the build is, for the messages. A scene has thousands of objects and fields and
    // almost never an error, so the words are put together only when a message needs them.
    struct Place {
        const SceneObject* object = nullptr; // "object 'a/b'" first, when set
        std::string rest;                    // after the object, or the whole place without one
        const std::string* field = nullptr;  // then " field 'x'", when set

        std::string text() const {
            std::string t = object ? "object " + inQuotes(object->path()) + rest : rest;
            if (field) t += " field " + inQuotes(*field);
            return t;
        }
    };

    struct PendingObject {
        SceneObject* object;
        const json* components; // its "components" list, if it has one
    };
    struct PendingComponent {
        Component* component;
        const SceneObject* object;
        const TypeInfo* info;
        const json* def;
        std::string where; // after the object: " component 'Type'", " component 'Type' #2"
    };

    void checkKeys(const json& j, const std::vector<std::string>& allowed) {
        for (auto& [key, value] : j.items()) {
            bool ok = false;
            for (const std::string& a : allowed) ok = ok || key == a;
            if (!ok) fail("unknown key " + inQuotes(key) + " (allowed: " + joined(allowed) + ")");
        }
    }

    std::string requireName(const json& entry, const char* what) {
        if (!entry.is_object()) fail(std::string("expected ") + what + " {\"name\": ...}");
        if (!entry.contains("name")) fail("missing \"name\"");
        const json& n = entry["name"];
        if (!n.is_string() || n.get<std::string>().empty()) fail("\"name\" must be a non-empty string");
        return n.get<std::string>();
    }

    // Scene::findAsset by a look-up instead of a walk: thousands of renderers name their materials.
    // The first asset of a kind and name wins, as there.
    static std::string assetKey(const std::string& kind, const std::string& name) { return kind + ':' + name; }
    Asset* findAsset(const std::string& kind, const std::string& name) const {
        auto it = assetIndex_.find(assetKey(kind, name));
        return it == assetIndex_.end() ? nullptr : it->second;
    }
    Asset& addAsset(std::unique_ptr<Asset> a) {
        Asset& added = scene_->addAsset(std::move(a));
        assetIndex_.emplace(assetKey(added.assetKind(), added.name()), &added);
        return added;
    }

    // An undeclared asset's name becomes a file name inside its folder, so it must be one.
    static bool isPlainName(const std::string& name) {
        return name.find('/') == std::string::npos && SceneLoader::isContainedPath(name);
    }

    bool isFile(const std::string& rel) const {
        std::error_code ec;
        return std::filesystem::is_regular_file(assetsDir_ / rel, ec);
    }

    template <class Each>
    void forEachEntry(const json& doc, const char* key, Each each) {
        if (!doc.contains(key)) return;
        place_ = {};
        const json& list = doc[key];
        if (!list.is_array()) fail(std::string("\"") + key + "\" must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            at(std::string(key) + "[" + std::to_string(i) + "]");
            each(list[i]);
        }
    }

    void readAssets(const json& doc, const AssetKindInfo& kind) {
        forEachEntry(doc, kind.listKey.c_str(), [&](const json& entry) {
            std::string name = requireName(entry, ("a " + kind.kind).c_str());
            at(kind.kind + " " + inQuotes(name));
            checkKeys(entry, kind.entryKeys);
            if (findAsset(kind.kind, name)) fail("declared twice");
            addAsset(kind.fromEntry(name, entry, *this));
        });
    }

    // ---- objects ----

    // The object at `index` of its parent's "children" (of the scene's "objects" without a parent).
    void createObject(const json& def, SceneObject* parent, size_t index, int depth) {
        place_ = {parent, (parent ? " children[" : "objects[") + std::to_string(index) + "]"};
        if (depth > kMaxObjectDepth)
            fail("objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (!def.is_object()) fail("expected an object {\"name\": ...}");
        auto n = def.find("name");
        if (n == def.end()) fail("missing \"name\"");
        if (!n->is_string() || n->get_ref<const std::string&>().empty()) fail("\"name\" must be a non-empty string");
        const std::string& name = n->get_ref<const std::string&>();
        if (name.find('/') != std::string::npos) fail("name " + inQuotes(name) + " contains '/', the path separator");

        SceneObject& o = parent ? parent->addChild(name) : scene_->createRoot(name);
        place_ = {&o, ""};
        static const std::vector<std::string> keys{"name",  "tag",        "active",  "position",
                                                   "rotation", "scale", "components", "children"};
        checkKeys(def, keys);

        if (auto tag = def.find("tag"); tag != def.end()) {
            place_.rest = " key 'tag'";
            std::string t;
            FieldCodec<std::string>::read(t, *tag, *this);
            o.setTag(std::move(t));
        }
        readVec(def, "position", " key 'position'", [&](const Vec3& v) { o.transform().setLocalPosition(v); });
        readVec(def, "rotation", " key 'rotation'", [&](const Vec3& v) { o.transform().setLocalEulerAngles(v); });
        readVec(def, "scale", " key 'scale'", [&](const Vec3& v) { o.transform().setLocalScale(v); });
        if (auto a = def.find("active"); a != def.end()) {
            place_.rest = " key 'active'";
            bool active = true;
            FieldCodec<bool>::read(active, *a, *this);
            o.setActive(active);
        }

        place_.rest.clear();
        auto components = def.find("components");
        if (components != def.end() && !components->is_array()) fail("\"components\" must be a list");
        objects_.push_back({&o, components == def.end() ? nullptr : &*components});

        auto children = def.find("children");
        if (children == def.end()) return;
        if (!children->is_array()) fail("\"children\" must be a list of objects");
        for (size_t i = 0; i < children->size(); ++i) createObject((*children)[i], &o, i, depth + 1);
    }

    // `at` names the key in messages: " key 'position'".
    template <class Set>
    void readVec(const json& def, const char* key, const char* at, Set set) {
        auto it = def.find(key);
        if (it == def.end()) return;
        place_.rest = at;
        Vec3 v;
        FieldCodec<Vec3>::read(v, *it, *this);
        set(v);
    }

    void addComponents(const PendingObject& p) {
        if (!p.components) return;
        const json& list = *p.components;
        std::vector<const TypeInfo*> typesSoFar;
        for (size_t i = 0; i < list.size(); ++i) {
            place_ = {p.object, " components[" + std::to_string(i) + "]"};
            const json& c = list[i];
            if (!c.is_object()) fail("expected a component {\"type\": ...}");
            auto typeIt = c.find("type");
            if (typeIt == c.end()) fail("missing \"type\"");
            if (!typeIt->is_string()) fail("\"type\" must be a component type name");
            const std::string& type = typeIt->get_ref<const std::string&>();
            const TypeInfo* info = registry_.find(type);
            if (!info) fail("unknown component type " + inQuotes(type));

            // A second component of one type is told apart by its number among its kind.
            int same = 0;
            for (const TypeInfo* t : typesSoFar) same += t == info;
            typesSoFar.push_back(info);
            std::string where = " component " + inQuotes(type);
            if (same > 0) where += " #" + std::to_string(same + 1);

            Component* component = nullptr;
            try {
                component = &info->addTo(*p.object);
            } catch (const SceneLoadError&) {
                throw;
            } catch (const std::exception& e) {
                place_ = {p.object, where};
                fail(std::string("could not be created: ") + e.what());
            }
            components_.push_back({component, p.object, info, &c, std::move(where)});
        }
    }

    void setFields(const PendingComponent& p) {
        for (auto& [key, value] : p.def->items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                // Every component's own switch, like the animation a sequence enables later.
                place_ = {p.object, p.where + " key 'enabled'"};
                bool on = true;
                FieldCodec<bool>::read(on, value, *this);
                p.component->setEnabled(on);
                continue;
            }
            place_ = {p.object, p.where};
            const FieldInfo* field = p.info->field(key);
            if (!field) {
                std::vector<std::string> names;
                for (auto& f : p.info->fields) names.push_back(f.name);
                fail("unknown field " + inQuotes(key) +
                     (names.empty() ? " (it has no fields)" : " (fields: " + joined(names) + ")"));
            }
            place_.field = &key;
            try {
                field->set(*p.component, value, *this);
            } catch (const SceneLoadError&) {
                throw;
            } catch (const std::exception& e) {
                // A codec that tripped over something it did not check still gets its place named.
                fail(e.what());
            }
        }
    }

    const TypeRegistry& registry_;
    std::filesystem::path assetsDir_;
    std::string label_;
    Place place_;
    std::unordered_map<std::string, Asset*> assetIndex_; // "kind:name"
    std::unique_ptr<Scene> scene_;
    std::vector<PendingObject> objects_;
    std::vector<PendingComponent> components_;
};

} // namespace

// ---- SceneLoader ------------------------------------------------------------------------------

SceneLoader::SceneLoader(const TypeRegistry& registry, std::string root) : registry_(registry), root_(std::move(root)) {}

std::unique_ptr<Scene> SceneLoader::load(const std::string& text, const std::string& label, const std::string& sceneName,
                                         int buildIndex) const {
    json doc = parseJson(text, label);
    Build build(registry_, root_, label);
    return build.run(doc, sceneName, buildIndex);
}

json SceneLoader::parseJson(const std::string& text, const std::string& label) {
    json doc;
    if (QuickParser(text).parse(doc)) return doc;
    doc = nullptr;
    StrictBuilder builder(doc);
    if (json::sax_parse(text, &builder)) return doc;
    if (builder.tooDeep_)
        throw SceneLoadError(label + ": invalid JSON: lists and objects nested deeper than " +
                             std::to_string(kMaxJsonDepth) + " levels");
    if (!builder.duplicate_.empty())
        throw SceneLoadError(label + ": key \"" + clipped(builder.duplicate_, kMaxQuoted) + "\" appears twice in the object at " +
                             (builder.duplicateAt_.empty() ? "the top level" : clipped(builder.duplicateAt_)));
    std::string m = clipped(withoutExceptionId(builder.error_));
    // Syntax errors carry their line and column already; number overflow and the like do not.
    if (m.find("line ") == std::string::npos)
        m = "at " + lineAndColumn(text, builder.errorPosition_) + ": " + m;
    throw SceneLoadError(label + ": invalid JSON: " + m);
}

bool SceneLoader::isContainedPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

} // namespace rt
