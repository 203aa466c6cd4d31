// The validating scene loader.
//
//   strict JSON      a parser that refuses duplicate keys
//   reading ahead    AssetWarmer: the unlisted models read on the parse's thread
//   document views   the build reads nlohmann's tree or the plain document through one shape
//   one build        Build: the whole document into a detached scene, or one error naming
//                    file, object path, component and field; runAhead takes the root objects
//                    while the text is still being parsed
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
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/WholeFile.h"
#include "platform/scene/ParseAhead.h"
#include "platform/scene/PlainDocument.h"

namespace rt {

using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;
// Far deeper than any real scene; they keep a hostile file from exhausting the stack.
constexpr int kMaxObjectDepth = 128;
constexpr size_t kMaxJsonDepth = PlainDocument::kMaxDepth; // above what 128 levels of objects need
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

// An unlisted asset's name becomes a file name inside its folder, so it must be one.
bool isPlainName(const std::string& name) {
    return name.find('/') == std::string::npos && SceneLoader::isContainedPath(name);
}

// ---- reading ahead ------------------------------------------------------------------------------

// On the parse's thread, once the text has parsed: the unlisted assets that the components'
// fields name, each read once by its kind's warm (the models' files), in the order the build
// will ask for them, so the build finds them read. Only kinds the scene lists none of: a listed
// asset is read by its entry, under its own name. Nothing here decides anything: a name the build
// would refuse is left alone, and every error is the build's to meet.
class AssetWarmer {
public:
    AssetWarmer(const TypeRegistry& registry, const std::string& root, const PlainDocument::Value& top)
        : registry_(registry), assetsDir_(std::filesystem::path(root) / "assets"), top_(top) {}

    void run(ParseAhead& ahead) {
        if (!top_.isObject()) return;
        const PlainDocument::Value* objects = top_.find("objects");
        if (!objects || !objects->isArray()) return;
        for (uint32_t i = 0; i < objects->size; ++i) visit(objects->item(i), 1);
        for (auto& [kind, name] : wanted_) {
            if (ahead.stopping()) return;
            std::string rel = kind->folder + "/" + name + kind->extension;
            std::string path = (assetsDir_ / rel).string();
            if (!WholeFile::whyNotReadable(path).empty()) continue;
            try {
                kind->warm(name, rel, path);
            } catch (const std::exception&) {
                // The build reads it again and names what is wrong.
            }
        }
    }

private:
    void visit(const PlainDocument::Value& object, int depth) {
        if (!object.isObject() || depth > kMaxObjectDepth) return;
        if (const PlainDocument::Value* list = object.find("components"); list && list->isArray())
            for (uint32_t i = 0; i < list->size; ++i) component(list->item(i));
        if (const PlainDocument::Value* children = object.find("children"); children && children->isArray())
            for (uint32_t i = 0; i < children->size; ++i) visit(children->item(i), depth + 1);
    }
    void component(const PlainDocument::Value& c) {
        const PlainDocument::Value* type = c.isObject() ? c.find("type") : nullptr;
        const TypeInfo* info = type && type->isString() ? registry_.find(type->string()) : nullptr;
        if (!info) return;
        for (uint32_t i = 0; i < c.size; ++i) {
            const PlainDocument::Member& m = c.members[i];
            const FieldInfo* field = m.value.isString() ? info->field(m.name()) : nullptr;
            if (!field || !field->assetKind) continue;
            const AssetKindInfo* kind = registry_.assetKind(field->assetKind);
            if (!kind || !kind->warm || kind->folder.empty() || top_.find(kind->listKey)) continue;
            std::string name(m.value.string());
            if (!isPlainName(name)) continue;
            bool seen = false;
            for (auto& [k, n] : wanted_) seen = seen || (k == kind && n == name);
            if (!seen) wanted_.emplace_back(kind, std::move(name));
        }
    }

    const TypeRegistry& registry_;
    std::filesystem::path assetsDir_;
    const PlainDocument::Value& top_;
    std::vector<std::pair<const AssetKindInfo*, std::string>> wanted_;
};

// ---- document views -----------------------------------------------------------------------------

// The build reads either document through one small shape: a value that may be missing (a key
// not there), its kind, its members in key order (nlohmann's, so fields are set in one order
// whichever document holds them), and the value as nlohmann's tree for the field codecs.
class JsonView {
public:
    JsonView(const json* v = nullptr) : v_(v) {}
    explicit operator bool() const { return v_ != nullptr; }
    bool isObject() const { return v_->is_object(); }
    bool isArray() const { return v_->is_array(); }
    bool isString() const { return v_->is_string(); }
    bool isBoolean() const { return v_->is_boolean(); }
    bool isWhole() const { return v_->is_number_integer(); }
    long long whole() const { return v_->get<long long>(); }
    bool boolean() const { return v_->get<bool>(); }
    std::string_view string() const { return v_->get_ref<const std::string&>(); }
    size_t size() const { return v_->size(); }
    JsonView item(size_t i) const { return &(*v_)[i]; }
    JsonView get(const char* key) const {
        auto it = v_->find(key);
        return it == v_->end() ? nullptr : &*it;
    }
    template <class Each>
    void forEachMember(Each each) const {
        for (auto& [key, value] : v_->items()) each(std::string_view(key), JsonView(&value));
    }
    template <class Each>
    void forEachKey(Each each) const {
        forEachMember([&](std::string_view key, JsonView) { each(key); });
    }
    const json& tree(json&) const { return *v_; }
    bool setField(const FieldInfo& f, Component& c, json&, FieldResolver& r) const {
        f.set(c, *v_, r);
        return true;
    }
    // The codecs' own readers, straight on the tree.
    void readString(std::string& out, FieldResolver& r) const { FieldCodec<std::string>::read(out, *v_, r); }
    void readBool(bool& out, FieldResolver& r) const { FieldCodec<bool>::read(out, *v_, r); }
    void readVec3(Vec3& out, FieldResolver& r) const { FieldCodec<Vec3>::read(out, *v_, r); }

private:
    const json* v_;
};

class PlainView {
public:
    using Value = PlainDocument::Value;
    PlainView(const Value* v = nullptr) : v_(v) {}
    explicit operator bool() const { return v_ != nullptr; }
    bool isObject() const { return v_->isObject(); }
    bool isArray() const { return v_->isArray(); }
    bool isString() const { return v_->isString(); }
    bool isBoolean() const { return v_->isBoolean(); }
    bool isWhole() const { return v_->isWhole(); }
    long long whole() const {
        return v_->kind == Value::Kind::Integer ? (long long)v_->integer : (long long)v_->whole;
    }
    bool boolean() const { return v_->boolean; }
    std::string_view string() const { return v_->string(); }
    size_t size() const { return v_->isArray() || v_->isObject() ? v_->size : 1; }
    PlainView item(size_t i) const { return &v_->item(i); }
    PlainView get(const char* key) const { return v_->find(key); }
    template <class Each>
    void forEachMember(Each each) const {
        const PlainDocument::Member* m = v_->members;
        const PlainDocument::Member* sorted[16];
        uint32_t n = v_->size;
        if (n > 16) {
            std::vector<const PlainDocument::Member*> many;
            for (uint32_t i = 0; i < n; ++i) many.push_back(m + i);
            eachSorted(many.data(), n, each);
            return;
        }
        for (uint32_t i = 0; i < n; ++i) sorted[i] = m + i;
        eachSorted(sorted, n, each);
    }
    // In the document's order: only the tree's order shows in messages, and those come from it.
    template <class Each>
    void forEachKey(Each each) const {
        for (uint32_t i = 0; i < v_->size; ++i) each(v_->members[i].name());
    }
    const json& tree(json& scratch) const { return scratch = PlainDocument::toJson(*v_); }
    // Straight from the document where the field's type has a plain codec, else through the tree.
    bool setField(const FieldInfo& f, Component& c, json& scratch, FieldResolver& r) const {
        if (f.setPlain) return f.setPlain(c, *v_, r);
        f.set(c, tree(scratch), r);
        return true;
    }
    // As the codecs read them: a document whose values they would refuse is read again from
    // nlohmann's tree for its message, so only what is taken has to match.
    void readString(std::string& out, FieldResolver& r) const {
        if (!v_->isString()) r.fail(std::string("expected ") + FieldCodec<std::string>::kind());
        out.assign(v_->text, v_->size);
    }
    void readBool(bool& out, FieldResolver& r) const {
        if (!v_->isBoolean()) r.fail(std::string("expected ") + FieldCodec<bool>::kind());
        out = v_->boolean;
    }
    void readVec3(Vec3& out, FieldResolver& r) const {
        if (!v_->isArray() || v_->size != 3) r.fail(std::string("expected ") + FieldCodec<Vec3>::kind());
        float f[3];
        for (size_t i = 0; i < 3; ++i) {
            const Value& e = v_->item(i);
            if (!e.isNumber()) r.fail(std::string("expected ") + FieldCodec<Vec3>::kind());
            double d = e.toDouble();
            if (!std::isfinite(d)) r.fail("expected finite numbers");
            if (std::fabs(d) > double(std::numeric_limits<float>::max())) r.fail("number out of range");
            f[i] = float(d);
        }
        out = {f[0], f[1], f[2]};
    }

private:
    template <class Each>
    static void eachSorted(const PlainDocument::Member** m, uint32_t n, Each& each) {
        std::sort(m, m + n, [](auto* a, auto* b) { return a->name() < b->name(); });
        for (uint32_t i = 0; i < n; ++i) each(m[i]->name(), PlainView(&m[i]->value));
    }

    const Value* v_;
};

// ---- one build ----------------------------------------------------------------------------------

template <class View>
class Build final : public AssetReader {
public:
    Build(const TypeRegistry& registry, const std::string& root, const std::string& label)
        : registry_(registry), assetsDir_(std::filesystem::path(root) / "assets"), label_(label) {}

    std::unique_ptr<Scene> run(View doc, const std::string& name, int buildIndex) {
        begin(name, buildIndex);
        readHeader(doc);
        View objects = objectList(doc);
        for (size_t i = 0; i < objects.size(); ++i) createObject(objects.item(i), nullptr, i, 1);
        components_.reserve(objects_.size() + objects_.size() / 4);

        for (auto& o : objects_) addComponents(o);
        for (auto& c : components_) setFields(c);
        return std::move(scene_);
    }

    // The same scene from a document still being parsed: each root object and its components as
    // soon as its text is read, then, once the whole text is, the header and every field. The
    // objects come before the assets here, so the header's readers are shown no objects, as in
    // run(). Null when the text does not parse plainly.
    std::unique_ptr<Scene> runAhead(ParseAhead& ahead, const PlainDocument& doc, const std::string& name,
                                    int buildIndex) {
        begin(name, buildIndex);
        size_t count = 0;
        while (const PlainDocument::Value* item = ahead.next()) {
            size_t first = objects_.size();
            createObject(View(item), nullptr, count++, 1);
            for (size_t k = first; k < objects_.size(); ++k) addComponents(objects_[k]);
        }
        if (!ahead.finish()) return nullptr;

        View top(&doc.root());
        rootsHidden_ = true;
        readHeader(top);
        rootsHidden_ = false;
        if (objectList(top).size() != count) fail("the objects were not all read"); // never: they are the list's items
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
            size_t n = cur ? cur->childCount() : rootsHidden_ ? 0 : scene_->rootCount();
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
        if (std::string why = WholeFile::whyNotReadable(assetPath(rel)); why == WholeFile::kNoSuchFile)
            fail(missing + notListed + " and no file assets/" + rel + ")");
        else if (!why.empty())
            fail(missing + notListed + "; file assets/" + rel + ": " + why + ")");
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
        if (std::string why = WholeFile::whyNotReadable(assetPath(rel)); why == WholeFile::kNoSuchFile)
            fail("no file assets/" + rel);
        else if (!why.empty())
            fail("file assets/" + rel + ": " + why);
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
        const char* field = nullptr;         // then " field 'x'", when set
        size_t fieldSize = 0;
        const TypeInfo* component = nullptr; // " component 'Type'" (" #2" on) between object and rest
        int ordinal = 0;                     // the component's number among those of its type

        std::string text() const {
            std::string t = object ? "object " + inQuotes(object->path()) : "";
            if (component) t += componentWhere(component->name, ordinal);
            t += rest;
            if (field) t += " field " + inQuotes(std::string_view(field, fieldSize));
            return t;
        }
    };
    // After the object: " component 'Type'", " component 'Type' #2"
    static std::string componentWhere(const std::string& type, int ordinal) {
        std::string where = " component " + inQuotes(type);
        if (ordinal > 0) where += " #" + std::to_string(ordinal + 1);
        return where;
    }

    void begin(const std::string& name, int buildIndex) {
        scene_ = std::make_unique<Scene>(name);
        scene_->setBuildIndex(buildIndex);
    }

    // The top level but its objects: the keys, the format, the listed assets, the sky.
    void readHeader(View doc) {
        place_ = {};
        if (!doc.isObject()) fail("expected a JSON object at the top level");
        std::vector<std::string> topKeys{"format", "sky"};
        for (const AssetKindInfo& kind : registry_.assetKinds()) topKeys.push_back(kind.listKey);
        topKeys.push_back("objects");
        checkKeys(doc, topKeys);
        View format = doc.get("format");
        if (!format) fail("missing \"format\" (this build reads format 1)");
        if (!format.isWhole() || format.whole() != kFormatVersion)
            fail("unsupported \"format\" " + shownValue(format.tree(scratch_)) + " (this build reads format 1)");

        for (const AssetKindInfo& kind : registry_.assetKinds()) readAssets(doc, kind);
        if (View sky = doc.get("sky")) {
            at("key 'sky'");
            if (!sky.isString()) fail("expected a material name");
            // The sky is drawn with a material; the media module registers that kind.
            std::string skyName(sky.string());
            Asset* m = findAsset(kSkyAssetKind, skyName);
            if (!m) fail("no material named " + inQuotes(skyName));
            scene_->setSkyMaterial(m);
        }
    }

    View objectList(View doc) {
        place_ = {};
        View objects = doc.get("objects");
        if (!objects) fail("missing \"objects\"");
        if (!objects.isArray()) fail("\"objects\" must be a list of objects");
        return objects;
    }

    struct PendingObject {
        SceneObject* object;
        View components; // its "components" list, if it has one
    };
    struct PendingComponent {
        Component* component;
        const SceneObject* object;
        const TypeInfo* info;
        View def;
        int ordinal; // its number among the object's components of its type, from 0
    };

    void checkKeys(View j, const std::vector<std::string>& allowed) {
        j.forEachKey([&](std::string_view key) {
            bool ok = false;
            for (const std::string& a : allowed) ok = ok || key == a;
            if (!ok) fail("unknown key " + inQuotes(key) + " (allowed: " + joined(allowed) + ")");
        });
    }

    std::string requireName(View entry, const char* what) {
        if (!entry.isObject()) fail(std::string("expected ") + what + " {\"name\": ...}");
        View n = entry.get("name");
        if (!n) fail("missing \"name\"");
        if (!n.isString() || n.string().empty()) fail("\"name\" must be a non-empty string");
        return std::string(n.string());
    }

    // Scene::findAsset by a look-up instead of a walk: thousands of renderers name their materials.
    // The first asset of a kind and name wins, as there.
    static std::string assetKey(const std::string& kind, const std::string& name) { return kind + ':' + name; }
    Asset* findAsset(const std::string& kind, const std::string& name) {
        // Put together in one kept string: a look-up per material reference, and no allocation.
        lookupKey_.assign(kind).append(1, ':').append(name);
        auto it = assetIndex_.find(lookupKey_);
        return it == assetIndex_.end() ? nullptr : it->second;
    }
    Asset& addAsset(std::unique_ptr<Asset> a) {
        Asset& added = scene_->addAsset(std::move(a));
        assetIndex_.emplace(assetKey(added.assetKind(), added.name()), &added);
        return added;
    }

    template <class Each>
    void forEachEntry(View doc, const char* key, Each each) {
        View list = doc.get(key);
        if (!list) return;
        place_ = {};
        if (!list.isArray()) fail(std::string("\"") + key + "\" must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            at(std::string(key) + "[" + std::to_string(i) + "]");
            each(list.item(i));
        }
    }

    void readAssets(View doc, const AssetKindInfo& kind) {
        forEachEntry(doc, kind.listKey.c_str(), [&](View entry) {
            std::string name = requireName(entry, ("a " + kind.kind).c_str());
            at(kind.kind + " " + inQuotes(name));
            checkKeys(entry, kind.entryKeys);
            if (findAsset(kind.kind, name)) fail("declared twice");
            json tree;
            addAsset(kind.fromEntry(name, entry.tree(tree), *this));
        });
    }

    // ---- objects ----

    // The object at `index` of its parent's "children" (of the scene's "objects" without a parent).
    void createObject(View def, SceneObject* parent, size_t index, int depth) {
        place_ = {parent, (parent ? " children[" : "objects[") + std::to_string(index) + "]"};
        if (depth > kMaxObjectDepth)
            fail("objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (!def.isObject()) fail("expected an object {\"name\": ...}");
        View n = def.get("name");
        if (!n) fail("missing \"name\"");
        if (!n.isString() || n.string().empty()) fail("\"name\" must be a non-empty string");
        std::string_view name = n.string();
        if (name.find('/') != std::string::npos) fail("name " + inQuotes(name) + " contains '/', the path separator");

        SceneObject& o = parent ? parent->addChild(std::string(name)) : scene_->createRoot(std::string(name));
        place_ = {&o, ""};
        static const std::vector<std::string> keys{"name",  "tag",        "active",  "position",
                                                   "rotation", "scale", "components", "children"};
        checkKeys(def, keys);

        if (View tag = def.get("tag")) {
            place_.rest = " key 'tag'";
            std::string t;
            tag.readString(t, *this);
            o.setTag(std::move(t));
        }
        readVec(def, "position", " key 'position'", [&](const Vec3& v) { o.transform().setLocalPosition(v); });
        readVec(def, "rotation", " key 'rotation'", [&](const Vec3& v) { o.transform().setLocalEulerAngles(v); });
        readVec(def, "scale", " key 'scale'", [&](const Vec3& v) { o.transform().setLocalScale(v); });
        if (View a = def.get("active")) {
            place_.rest = " key 'active'";
            bool active = true;
            a.readBool(active, *this);
            o.setActive(active);
        }

        place_.rest.clear();
        View components = def.get("components");
        if (components && !components.isArray()) fail("\"components\" must be a list");
        objects_.push_back({&o, components});

        View children = def.get("children");
        if (!children) return;
        if (!children.isArray()) fail("\"children\" must be a list of objects");
        for (size_t i = 0; i < children.size(); ++i) createObject(children.item(i), &o, i, depth + 1);
    }

    // `at` names the key in messages: " key 'position'".
    template <class Set>
    void readVec(View def, const char* key, const char* at, Set set) {
        View it = def.get(key);
        if (!it) return;
        place_.rest = at;
        Vec3 v;
        it.readVec3(v, *this);
        set(v);
    }

    void addComponents(const PendingObject& p) {
        if (!p.components) return;
        View list = p.components;
        typesSoFar_.clear();
        std::vector<const TypeInfo*>& typesSoFar = typesSoFar_;
        for (size_t i = 0; i < list.size(); ++i) {
            place_ = {p.object, " components[" + std::to_string(i) + "]"};
            View c = list.item(i);
            if (!c.isObject()) fail("expected a component {\"type\": ...}");
            View typeValue = c.get("type");
            if (!typeValue) fail("missing \"type\"");
            if (!typeValue.isString()) fail("\"type\" must be a component type name");
            std::string_view type = typeValue.string();
            const TypeInfo* info = registry_.find(type);
            if (!info) fail("unknown component type " + inQuotes(type));

            // A second component of one type is told apart by its number among its kind.
            int same = 0;
            for (const TypeInfo* t : typesSoFar) same += t == info;
            typesSoFar.push_back(info);

            Component* component = nullptr;
            try {
                component = &info->addTo(*p.object);
            } catch (const SceneLoadError&) {
                throw;
            } catch (const std::exception& e) {
                place_ = {p.object, ""};
                place_.component = info;
                place_.ordinal = same;
                fail(std::string("could not be created: ") + e.what());
            }
            components_.push_back({component, p.object, info, c, same});
        }
    }

    void setFields(const PendingComponent& p) {
        p.def.forEachMember([&](std::string_view key, View value) {
            if (key == "type") return;
            if (key == "enabled") {
                // Every component's own switch, like the animation a sequence enables later.
                place_ = {p.object, " key 'enabled'"};
                place_.component = p.info;
                place_.ordinal = p.ordinal;
                bool on = true;
                value.readBool(on, *this);
                p.component->setEnabled(on);
                return;
            }
            place_ = {p.object, ""};
            place_.component = p.info;
            place_.ordinal = p.ordinal;
            const FieldInfo* field = p.info->field(key);
            if (!field) {
                std::vector<std::string> names;
                for (auto& f : p.info->fields) names.push_back(f.name);
                fail("unknown field " + inQuotes(key) +
                     (names.empty() ? " (it has no fields)" : " (fields: " + joined(names) + ")"));
            }
            place_.field = key.data();
            place_.fieldSize = key.size();
            try {
                if (!value.setField(*field, *p.component, scratch_, *this)) fail("expected " + field->kind);
            } catch (const SceneLoadError&) {
                throw;
            } catch (const std::exception& e) {
                // A codec that tripped over something it did not check still gets its place named.
                fail(e.what());
            }
        });
    }

    const TypeRegistry& registry_;
    std::filesystem::path assetsDir_;
    std::string label_;
    Place place_;
    std::unordered_map<std::string, Asset*> assetIndex_; // "kind:name"
    std::unique_ptr<Scene> scene_;
    std::vector<PendingObject> objects_;
    std::vector<PendingComponent> components_;
    json scratch_;         // a field's value as the codecs read it, from the plain document
    std::vector<const TypeInfo*> typesSoFar_; // the component types of the object at hand
    std::string lookupKey_;                   // findAsset's "kind:name"
    bool rootsHidden_ = false;                // runAhead's header: the objects are not there yet
};

} // namespace

// ---- SceneLoader ------------------------------------------------------------------------------

SceneLoader::SceneLoader(const TypeRegistry& registry, std::string root) : registry_(registry), root_(std::move(root)) {}

std::unique_ptr<Scene> SceneLoader::load(const std::string& text, const std::string& label, const std::string& sceneName,
                                         int buildIndex) const {
    // The shipped scenes are plain and valid: built straight from the plain document. Anything
    // else -- text only the strict parser takes, or any error at all -- is parsed and built again
    // from nlohmann's tree, which names the first error exactly as it always has.
    {
        PlainDocument doc;
        // The call back comes from the parse's thread, once `ahead` is whole.
        ParseAhead ahead(doc, text, [&] { AssetWarmer(registry_, root_, doc.root()).run(ahead); });
        try {
            if (auto scene = Build<PlainView>(registry_, root_, label).runAhead(ahead, doc, sceneName, buildIndex))
                return scene;
        } catch (const SceneLoadError&) {
        }
    }
    json doc = parseJson(text, label);
    return Build<JsonView>(registry_, root_, label).run(&doc, sceneName, buildIndex);
}

json SceneLoader::parseJson(const std::string& text, const std::string& label) {
    {
        PlainDocument plain;
        if (plain.parse(text)) return PlainDocument::toJson(plain.root());
    }
    json doc;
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
