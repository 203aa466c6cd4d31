#pragma once
// The one reflection of the runtime: each component type registers, next to its class, the
// editor fields a scene file may set and the operations a button may call:
//
//   static void describe(rt::TypeBuilder<GameManager>& t) {
//       t.field("Levels", &GameManager::Levels);
//       t.op("GameMangerUIFunc", &GameManager::GameMangerUIFunc);
//   }
//   registry.add<GameManager>("GameManager");
//
// Sections:
//   resolver         FieldResolver, AssetReader: what readers need from the loader
//   asset kinds      AssetKindInfo: materials, clips, pictures, registered by their module
//   types            OpArg, OperationInfo, FieldInfo, TypeInfo, OpCall
//   field codecs     FieldCodec<T>: one JSON value into one C++ field, with its checks (what
//                    looks into a JSON value is in TypeRegistry.cpp)
//   plain codecs     PlainCodec<T>: the same from the loader's plain document, when it has one
//   registering      TypeBuilder<T>, TypeRegistry
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quote.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Fwd.h"
#include "platform/scene/PlainDocument.h"

namespace rt {

// What a field reader needs from the loader: references by path and by asset name, and a way
// to fail with the loader's context (file, object path, component, field) added.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    virtual SceneObject* object(const std::string& path) = 0;
    virtual Asset* asset(const std::string& kind, const std::string& name) = 0;
    virtual const TypeRegistry& registry() const = 0;
    [[noreturn]] virtual void fail(const std::string& message) = 0;
};

// What an asset kind's reader needs from the loader beyond field reading.
class AssetReader : public FieldResolver {
public:
    // The context that messages name from here on ("material 'Road' key 'color'"; "" for none).
    virtual void at(const std::string& where) = 0;
    // The entry's "file": a path inside assets/ that names an existing file; fails otherwise.
    // Returns it relative to assets/.
    virtual std::string entryFile(const nlohmann::json& entry) = 0;
    // The full path of a file given relative to assets/.
    virtual std::string assetPath(const std::string& rel) const = 0;
};

// A kind of asset that scene files list and name (materials, clips, pictures). The module that
// owns the asset type registers it, so the loader knows no asset type of its own.
struct AssetKindInfo {
    std::string kind;                   // as the assets name it (Asset::assetKind): "material"
    std::string listKey;                // the scene file's list of them: "materials"
    std::vector<std::string> entryKeys; // keys an entry of that list may have, "name" among them
    // Makes the asset of one entry of the list.
    std::function<std::unique_ptr<Asset>(const std::string& name, const nlohmann::json& entry, AssetReader&)> fromEntry;
    // Where an asset that a scene names without listing it is found: assets/<folder>/<name><extension>.
    // No folder: every asset of the kind must be listed.
    std::string folder, extension;
    std::function<std::unique_ptr<Asset>(const std::string& name, const std::string& rel, AssetReader&)> fromFile;
    // Optional: reads ahead, on the parse's own thread while the loader builds, what fromFile will
    // read for an unlisted asset (`path` is the regular file assets/<rel>), so that fromFile finds
    // it ready. Must be safe beside the loader's thread, and leaves every error to fromFile.
    std::function<void(const std::string& name, const std::string& rel, const std::string& path)> warm;
};

struct OpArg {
    enum class Kind { None, String, Int };
    Kind kind = Kind::None;
    std::string text;
    int number = 0;
};

struct OperationInfo {
    std::string name;
    OpArg::Kind arg = OpArg::Kind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct FieldInfo {
    std::string name;
    std::string kind; // for messages: "a number", "an object path", ...
    std::function<void(Component&, const nlohmann::json&, FieldResolver&)> set;
    // The same read from the plain document, for the field types that have a PlainCodec; false
    // when the value is one `set` would refuse (the loader then reads the tree for its message).
    std::function<bool(Component&, const PlainDocument::Value&, FieldResolver&)> setPlain;
    // The kind of asset the field names, when it is one reference to an asset ("model").
    const char* assetKind = nullptr;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component&(SceneObject&)> addTo;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* operation(const std::string& n) const {
        for (auto& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
};

// A bound operation call: target component, operation and argument (a button's click).
struct OpCall {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    OpArg arg;

    bool bound() const { return operation != nullptr; }
    // Calls the operation if the target still lives; returns whether it did.
    bool invoke() const {
        if (!operation || !target.alive()) return false;
        operation->call(*target, arg);
        return true;
    }
};

// ---- reading one field value from JSON --------------------------------------------------------
// What looks into a JSON value is defined in TypeRegistry.cpp, so the components' sources, which
// only describe their fields, never parse nlohmann's header.

// A value of a scene file as a message shows it: short scalars as JSON writes them, text cut,
// lists and objects by their shape only (printing them could recurse as deep as the input).
std::string shownValue(const nlohmann::json& v);
// `n` finite floats from a list of exactly `n` numbers; fails naming `what` otherwise.
void readFloats(float* out, size_t n, const nlohmann::json& j, FieldResolver& r, const char* what);

// What the templated codecs below need of a JSON value.
struct JsonValue {
    static bool isNull(const nlohmann::json& j);
    // The text of a string value, nullptr for any other.
    static const std::string* text(const nlohmann::json& j);
    // The items of a list: their number, or fails with `expected` when the value is no list.
    static size_t listSize(const nlohmann::json& j, FieldResolver& r, const char* expected);
    static const nlohmann::json& item(const nlohmann::json& j, size_t i);
};

template <class V, class Enable = void>
struct FieldCodec; // no codec: a field of this C++ type cannot be registered

template <>
struct FieldCodec<bool> {
    static const char* kind() { return "true or false"; }
    static void read(bool& out, const nlohmann::json& j, FieldResolver& r);
};

template <>
struct FieldCodec<int> {
    static const char* kind() { return "a whole number"; }
    static void read(int& out, const nlohmann::json& j, FieldResolver& r);
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static const char* kind() { return "a number"; }
    static void read(F& out, const nlohmann::json& j, FieldResolver& r); // float and double
};

template <>
struct FieldCodec<std::string> {
    static const char* kind() { return "a string"; }
    static void read(std::string& out, const nlohmann::json& j, FieldResolver& r);
};

template <>
struct FieldCodec<Vec3> {
    static const char* kind() { return "three numbers [x, y, z]"; }
    static void read(Vec3& out, const nlohmann::json& j, FieldResolver& r);
};

template <>
struct FieldCodec<Color> {
    static const char* kind() { return "a colour [r, g, b] or [r, g, b, a]"; }
    static void read(Color& out, const nlohmann::json& j, FieldResolver& r);
};

// A scene object, by path.
template <>
struct FieldCodec<Ref<SceneObject>> {
    static const char* kind() { return "an object path"; }
    static void read(Ref<SceneObject>& out, const nlohmann::json& j, FieldResolver& r);
};

// The scene-file name of a component type, for messages (defined below TypeRegistry).
inline std::string registeredName(const TypeRegistry& r, std::type_index type);

// A component of a given type, by the path of its object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* kind() { return "an object path"; }
    static void read(Ref<T>& out, const nlohmann::json& j, FieldResolver& r) {
        if (JsonValue::isNull(j)) { out = nullptr; return; }
        const std::string* path = JsonValue::text(j);
        if (!path) r.fail(std::string("expected ") + kind());
        SceneObject* o = r.object(*path);
        if (!o) r.fail("no object at path '" + *path + "'");
        T* c = o->getComponent<T>();
        if (!c) r.fail("object '" + *path + "' has no " + registeredName(r.registry(), typeid(T)));
        out = c;
    }
};

// An asset, by name.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static const char* kind() { return "an asset name"; }
    static void read(Ref<T>& out, const nlohmann::json& j, FieldResolver& r) {
        if (JsonValue::isNull(j)) { out = nullptr; return; }
        const std::string* name = JsonValue::text(j);
        if (!name) r.fail(std::string("expected ") + kind());
        Asset* a = r.asset(T::kAssetKind, *name);
        if (!a) r.fail(std::string("no ") + T::kAssetKind + " named '" + *name + "'");
        out = static_cast<T*>(a);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static const char* kind() { return "a list"; }
    static void read(std::vector<V>& out, const nlohmann::json& j, FieldResolver& r) {
        size_t n = JsonValue::listSize(j, r, "expected a list");
        std::vector<V> tmp(n);
        for (size_t i = 0; i < n; ++i) FieldCodec<V>::read(tmp[i], JsonValue::item(j, i), r);
        out = std::move(tmp);
    }
};

template <>
struct FieldCodec<OpCall> {
    static const char* kind() { return "{target, component, operation, argument}"; }
    static void read(OpCall& out, const nlohmann::json& j, FieldResolver& r);
};

// ---- reading one field value from the plain document ------------------------------------------

// Each one takes exactly the values its FieldCodec takes and stores the same result; it only
// says no where the codec would fail, since a refused value sends the load back to the tree.
// Field types without one (a module's own codec) are read through nlohmann's tree.
template <class V, class Enable = void>
struct PlainCodec {
    static constexpr bool exists = false;
};

using PlainValue = PlainDocument::Value;

template <>
struct PlainCodec<bool> {
    static constexpr bool exists = true;
    static bool read(bool& out, const PlainValue& v, FieldResolver&) {
        if (!v.isBoolean()) return false;
        out = v.boolean;
        return true;
    }
};

template <>
struct PlainCodec<int> {
    static constexpr bool exists = true;
    static bool read(int& out, const PlainValue& v, FieldResolver&) {
        switch (v.kind) {
        case PlainValue::Kind::Unsigned:
            if (v.whole > uint64_t(INT32_MAX)) return false;
            out = int(v.whole);
            return true;
        case PlainValue::Kind::Integer:
            if (v.integer < INT32_MIN || v.integer > INT32_MAX) return false;
            out = int(v.integer);
            return true;
        case PlainValue::Kind::Float:
            if (!std::isfinite(v.number) || v.number < INT32_MIN || v.number > INT32_MAX) return false;
            if (v.number != std::floor(v.number)) return false;
            out = int(v.number);
            return true;
        default: return false;
        }
    }
};

inline bool plainFloat(float& out, const PlainValue& v) {
    if (!v.isNumber()) return false;
    double d = v.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

template <class F>
struct PlainCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static constexpr bool exists = true;
    static bool read(F& out, const PlainValue& v, FieldResolver&) {
        if (!v.isNumber()) return false;
        double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<F>::max())) return false;
        out = F(d);
        return true;
    }
};

template <>
struct PlainCodec<std::string> {
    static constexpr bool exists = true;
    static bool read(std::string& out, const PlainValue& v, FieldResolver&) {
        if (!v.isString()) return false;
        out.assign(v.text, v.size);
        return true;
    }
};

template <>
struct PlainCodec<Vec3> {
    static constexpr bool exists = true;
    static bool read(Vec3& out, const PlainValue& v, FieldResolver&) {
        float f[3];
        if (!v.isArray() || v.size != 3) return false;
        for (size_t i = 0; i < 3; ++i)
            if (!plainFloat(f[i], v.item(i))) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct PlainCodec<Color> {
    static constexpr bool exists = true;
    static bool read(Color& out, const PlainValue& v, FieldResolver&) {
        float f[4] = {1, 1, 1, 1};
        if (!v.isArray() || (v.size != 3 && v.size != 4)) return false;
        for (size_t i = 0; i < v.size; ++i)
            if (!plainFloat(f[i], v.item(i))) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

template <>
struct PlainCodec<Ref<SceneObject>> {
    static constexpr bool exists = true;
    static bool read(Ref<SceneObject>& out, const PlainValue& v, FieldResolver& r) {
        if (v.isNull()) { out = nullptr; return true; }
        if (!v.isString()) return false;
        SceneObject* o = r.object(std::string(v.string()));
        if (!o) return false;
        out = o;
        return true;
    }
};

template <class T>
struct PlainCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr bool exists = true;
    static bool read(Ref<T>& out, const PlainValue& v, FieldResolver& r) {
        if (v.isNull()) { out = nullptr; return true; }
        if (!v.isString()) return false;
        SceneObject* o = r.object(std::string(v.string()));
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) return false;
        out = c;
        return true;
    }
};

template <class T>
struct PlainCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static constexpr bool exists = true;
    static bool read(Ref<T>& out, const PlainValue& v, FieldResolver& r) {
        if (v.isNull()) { out = nullptr; return true; }
        if (!v.isString()) return false;
        Asset* a = r.asset(T::kAssetKind, std::string(v.string()));
        if (!a) return false;
        out = static_cast<T*>(a);
        return true;
    }
};

template <class V>
struct PlainCodec<std::vector<V>, std::enable_if_t<PlainCodec<V>::exists>> {
    static constexpr bool exists = true;
    static bool read(std::vector<V>& out, const PlainValue& v, FieldResolver& r) {
        if (!v.isArray()) return false;
        std::vector<V> tmp(v.size);
        for (size_t i = 0; i < v.size; ++i)
            if (!PlainCodec<V>::read(tmp[i], v.item(i), r)) return false;
        out = std::move(tmp);
        return true;
    }
};

// ---- registering types ----------------------------------------------------------------------

// Whether a field's type is one reference to an asset, and of which kind.
template <class V>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<Ref<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    static constexpr const char* kind() { return T::kAssetKind; }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is T or a base of T (fields of a shared base such as a widget's rectangle).
    template <class V, class C>
    TypeBuilder& field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, FieldCodec<V>::kind(),
                                [member](Component& c, const nlohmann::json& j, FieldResolver& r) {
                                    FieldCodec<V>::read(static_cast<T&>(c).*member, j, r);
                                },
                                nullptr});
        if constexpr (PlainCodec<V>::exists)
            info_.fields.back().setPlain = [member](Component& c, const PlainValue& v, FieldResolver& r) {
                return PlainCodec<V>::read(static_cast<T&>(c).*member, v, r);
            };
        if constexpr (IsAssetRef<V>::value) info_.fields.back().assetKind = IsAssetRef<V>::kind();
        return *this;
    }
    // An enumeration, written in the scene file as one of the given names.
    template <class E, class C>
    TypeBuilder& choice(const char* name, E C::*member, std::vector<std::pair<std::string, E>> names) {
        std::string kind = "one of";
        for (auto& n : names) kind += " \"" + n.first + "\"";
        info_.fields.push_back({name, kind,
                                [member, names, kind](Component& c, const nlohmann::json& j, FieldResolver& r) {
                                    if (const std::string* text = JsonValue::text(j))
                                        for (auto& [n, v] : names)
                                            if (n == *text) {
                                                static_cast<T&>(c).*member = v;
                                                return;
                                            }
                                    r.fail("expected " + kind);
                                },
                                nullptr});
        info_.fields.back().setPlain = [member, names](Component& c, const PlainValue& v, FieldResolver&) {
            if (!v.isString()) return false;
            for (auto& [n, e] : names)
                if (n == v.string()) {
                    static_cast<T&>(c).*member = e;
                    return true;
                }
            return false;
        };
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)()) {
        info_.operations.push_back({name, OpArg::Kind::None, [fn](Component& c, const OpArg&) {
                                        (static_cast<T&>(c).*fn)();
                                    }});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(std::string)) {
        info_.operations.push_back({name, OpArg::Kind::String, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(a.text);
                                    }});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(const std::string&)) {
        info_.operations.push_back({name, OpArg::Kind::String, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(a.text);
                                    }});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(int)) {
        info_.operations.push_back({name, OpArg::Kind::Int, [fn](Component& c, const OpArg& a) {
                                        (static_cast<T&>(c).*fn)(a.number);
                                    }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // The registry the loader and the runner use; the executables fill it at start-up.
    static TypeRegistry& global();

    // Registers T under its scene-file name; T::describe(TypeBuilder<T>&) adds its fields.
    template <class T>
    void add(const std::string& name) {
        if (find(name)) return;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->addTo = [](SceneObject& o) -> Component& { return o.addComponent<T>(); };
        TypeBuilder<T> b(*info);
        if constexpr (requires { T::describe(b); }) T::describe(b);
        byType_[info->type] = info.get();
        byName_[name] = std::move(info);
    }

    const TypeInfo* find(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.get();
    }
    const TypeInfo* find(std::type_index t) const {
        auto it = byType_.find(t);
        return it == byType_.end() ? nullptr : it->second;
    }
    const TypeInfo* typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

    // Asset kinds, in the order a scene file's lists are read.
    void addAssetKind(AssetKindInfo info) {
        if (!assetKind(info.kind)) assetKinds_.push_back(std::move(info));
    }
    const AssetKindInfo* assetKind(const std::string& kind) const {
        for (auto& k : assetKinds_)
            if (k.kind == kind) return &k;
        return nullptr;
    }
    const std::vector<AssetKindInfo>& assetKinds() const { return assetKinds_; }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& [k, v] : byName_) n.push_back(k);
        return n;
    }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::vector<AssetKindInfo> assetKinds_;
};

inline std::string registeredName(const TypeRegistry& r, std::type_index type) {
    const TypeInfo* info = r.find(type);
    return info ? info->name : "component of the referenced type";
}

} // namespace rt
