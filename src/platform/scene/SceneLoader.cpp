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

#include <filesystem>
#include <initializer_list>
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
        auto [it, added] = stack_.back()->get_ref<json::object_t&>().emplace(k, nullptr);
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

// ---- one build ----------------------------------------------------------------------------------

class Build final : public AssetReader {
public:
    Build(const TypeRegistry& registry, const std::string& root, const std::string& label)
        : registry_(registry), assetsDir_(std::filesystem::path(root) / "assets"), label_(label) {}

    std::unique_ptr<Scene> run(const json& doc, const std::string& name, int buildIndex) {
        scene_ = std::make_unique<Scene>(name);
        scene_->setBuildIndex(buildIndex);

        where_.clear();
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
            where_ = "key 'sky'";
            const json& sky = doc["sky"];
            if (!sky.is_string()) fail("expected a material name");
            // The sky is drawn with a material; the media module registers that kind.
            Asset* m = scene_->findAsset(kSkyAssetKind, sky.get<std::string>());
            if (!m) fail("no material named " + inQuotes(sky.get<std::string>()));
            scene_->setSkyMaterial(m);
        }

        where_.clear();
        if (!doc.contains("objects")) fail("missing \"objects\"");
        const json& objects = doc["objects"];
        if (!objects.is_array()) fail("\"objects\" must be a list of objects");
        for (size_t i = 0; i < objects.size(); ++i)
            createObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]", 1);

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
        if (Asset* a = scene_->findAsset(kind, name)) return a;
        const AssetKindInfo* info = registry_.assetKind(kind);
        if (!info) return nullptr;
        std::string missing = "no " + kind + " named " + inQuotes(name);
        if (info->folder.empty()) fail(missing);
        // An asset the scene does not list is looked up as assets/<folder>/<name><extension>.
        std::string rel = info->folder + "/" + name + info->extension;
        std::string notListed = " (not in \"" + info->listKey + "\"";
        if (!isPlainName(name)) fail(missing + notListed + ")");
        if (!isFile(rel)) fail(missing + notListed + " and no file assets/" + rel + ")");
        return &scene_->addAsset(info->fromFile(name, rel, *this));
    }

    const TypeRegistry& registry() const override { return registry_; }

    // ---- AssetReader ----

    void at(const std::string& where) override { where_ = where; }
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
        throw SceneLoadError(label_ + ": " + (where_.empty() ? "" : where_ + ": ") + message);
    }

private:
    struct PendingObject {
        SceneObject* object;
        const json* def;
    };
    struct PendingComponent {
        Component* component;
        const TypeInfo* info;
        const json* def;
        std::string where;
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
        where_.clear();
        const json& list = doc[key];
        if (!list.is_array()) fail(std::string("\"") + key + "\" must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            where_ = std::string(key) + "[" + std::to_string(i) + "]";
            each(list[i]);
        }
    }

    void readAssets(const json& doc, const AssetKindInfo& kind) {
        forEachEntry(doc, kind.listKey.c_str(), [&](const json& entry) {
            std::string name = requireName(entry, ("a " + kind.kind).c_str());
            where_ = kind.kind + " " + inQuotes(name);
            checkKeys(entry, kind.entryKeys);
            if (scene_->findAsset(kind.kind, name)) fail("declared twice");
            scene_->addAsset(kind.fromEntry(name, entry, *this));
        });
    }

    // ---- objects ----

    void createObject(const json& def, SceneObject* parent, const std::string& position, int depth) {
        where_ = position;
        if (depth > kMaxObjectDepth)
            fail("objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (!def.is_object()) fail("expected an object {\"name\": ...}");
        if (!def.contains("name")) fail("missing \"name\"");
        const json& n = def["name"];
        if (!n.is_string() || n.get<std::string>().empty()) fail("\"name\" must be a non-empty string");
        std::string name = n.get<std::string>();
        if (name.find('/') != std::string::npos) fail("name " + inQuotes(name) + " contains '/', the path separator");

        SceneObject& o = parent ? parent->addChild(name) : scene_->createRoot(name);
        std::string path = o.path();
        where_ = "object " + inQuotes(path);
        checkKeys(def, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"});

        if (def.contains("tag")) {
            where_ = "object " + inQuotes(path) + " key 'tag'";
            std::string tag;
            FieldCodec<std::string>::read(tag, def["tag"], *this);
            o.setTag(tag);
        }
        readVec(def, "position", path, [&](const Vec3& v) { o.transform().setLocalPosition(v); });
        readVec(def, "rotation", path, [&](const Vec3& v) { o.transform().setLocalEulerAngles(v); });
        readVec(def, "scale", path, [&](const Vec3& v) { o.transform().setLocalScale(v); });
        if (def.contains("active")) {
            where_ = "object " + inQuotes(path) + " key 'active'";
            bool active = true;
            FieldCodec<bool>::read(active, def["active"], *this);
            o.setActive(active);
        }

        where_ = "object " + inQuotes(path);
        if (def.contains("components") && !def["components"].is_array())
            fail("\"components\" must be a list");
        objects_.push_back({&o, &def});

        if (!def.contains("children")) return;
        const json& children = def["children"];
        if (!children.is_array()) fail("\"children\" must be a list of objects");
        for (size_t i = 0; i < children.size(); ++i)
            createObject(children[i], &o, "object " + inQuotes(path) + " children[" + std::to_string(i) + "]", depth + 1);
    }

    template <class Set>
    void readVec(const json& def, const char* key, const std::string& path, Set set) {
        if (!def.contains(key)) return;
        where_ = "object " + inQuotes(path) + " key " + inQuotes(key);
        Vec3 v;
        FieldCodec<Vec3>::read(v, def[key], *this);
        set(v);
    }

    void addComponents(const PendingObject& p) {
        if (!p.def->contains("components")) return;
        const json& list = (*p.def)["components"];
        std::string path = p.object->path();
        std::vector<std::string> typesSoFar;
        for (size_t i = 0; i < list.size(); ++i) {
            where_ = "object " + inQuotes(path) + " components[" + std::to_string(i) + "]";
            const json& c = list[i];
            if (!c.is_object()) fail("expected a component {\"type\": ...}");
            if (!c.contains("type")) fail("missing \"type\"");
            if (!c["type"].is_string()) fail("\"type\" must be a component type name");
            std::string type = c["type"].get<std::string>();
            const TypeInfo* info = registry_.find(type);
            if (!info) fail("unknown component type " + inQuotes(type));

            // A second component of one type is told apart by its number among its kind.
            int same = 0;
            for (auto& t : typesSoFar) same += t == type;
            typesSoFar.push_back(type);
            std::string where = "object " + inQuotes(path) + " component " + inQuotes(type);
            if (same > 0) where += " #" + std::to_string(same + 1);

            Component* component = nullptr;
            try {
                component = &info->addTo(*p.object);
            } catch (const SceneLoadError&) {
                throw;
            } catch (const std::exception& e) {
                where_ = where;
                fail(std::string("could not be created: ") + e.what());
            }
            components_.push_back({component, info, &c, where});
        }
    }

    void setFields(const PendingComponent& p) {
        for (auto& [key, value] : p.def->items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                // Every component's own switch, like the animation a sequence enables later.
                where_ = p.where + " key 'enabled'";
                bool on = true;
                FieldCodec<bool>::read(on, value, *this);
                p.component->setEnabled(on);
                continue;
            }
            where_ = p.where;
            const FieldInfo* field = p.info->field(key);
            if (!field) {
                std::vector<std::string> names;
                for (auto& f : p.info->fields) names.push_back(f.name);
                fail("unknown field " + inQuotes(key) +
                     (names.empty() ? " (it has no fields)" : " (fields: " + joined(names) + ")"));
            }
            where_ = p.where + " field " + inQuotes(key);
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
    std::string where_;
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
