/*
 * Checks JSON values from a scene file and stores them in component fields. Each codec tests the
 * value's JSON type first, then its range or the object it names, and assigns the field last. A
 * refused value goes to the resolver's fail, which does not return, so the code after a check can
 * rely on it. References and operation calls go back through the resolver to find objects and
 * registered types, so the scene's objects and components must exist before these are read. A rule
 * changed here needs the same change in the matching PlainCodec in the header.
 */
#include "platform/scene/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace rt {

// Built on the first call, so code that registers types during start-up finds it ready whatever
// the order of static initialisation.
TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

std::string shownValue(const nlohmann::json& v) {
    if (v.is_string()) return "\"" + clipped(v.get_ref<const std::string&>(), kMaxQuoted) + "\"";
    if (v.is_array()) return "a list of " + std::to_string(v.size()) + " values";
    if (v.is_object()) return "an object";
    // Lists and objects have returned by now, so dump sees a scalar and cannot recurse.
    return clipped(v.dump(), kMaxQuoted);
}

// Elements are written as they pass, so a failure at the third leaves the first two in `out`;
// callers here pass a local array and copy it afterwards.
void readFloats(float* out, size_t n, const nlohmann::json& j, FieldResolver& r, const char* what) {
    if (!j.is_array() || j.size() != n) r.fail(std::string("expected ") + what);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) r.fail(std::string("expected ") + what);
        double d = j[i].get<double>();
        if (!std::isfinite(d)) r.fail("expected finite numbers");
        // Compared as a double before narrowing: 1e39 is a finite double but lies beyond float's
        // largest value, about 3.4e38.
        if (std::fabs(d) > double(std::numeric_limits<float>::max())) r.fail("number out of range");
        out[i] = float(d);
    }
}

bool JsonValue::isNull(const nlohmann::json& j) { return j.is_null(); }
// The pointer goes into `j` itself and is good only while that value lives unchanged.
const std::string* JsonValue::text(const nlohmann::json& j) {
    return j.is_string() ? &j.get_ref<const std::string&>() : nullptr;
}
size_t JsonValue::listSize(const nlohmann::json& j, FieldResolver& r, const char* expected) {
    if (!j.is_array()) r.fail(expected);
    return j.size();
}
// No bounds check: `i` must be below what listSize returned for the same value.
const nlohmann::json& JsonValue::item(const nlohmann::json& j, size_t i) { return j[i]; }

void FieldCodec<bool>::read(bool& out, const nlohmann::json& j, FieldResolver& r) {
    if (!j.is_boolean()) r.fail(std::string("expected ") + kind());
    out = j.get<bool>();
}

void FieldCodec<int>::read(int& out, const nlohmann::json& j, FieldResolver& r) {
    if (j.is_number_unsigned()) {
        // Read as unsigned: past 2^63 a signed read would wrap round to a small number.
        if (j.get<unsigned long long>() > uint64_t(INT32_MAX)) r.fail("number out of range for a 32-bit integer");
        out = int(j.get<unsigned long long>());
        return;
    }
    // Non-negative whole numbers were handled above, so parsed text brings negative ones here,
    // such as -5.
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) r.fail("number out of range for a 32-bit integer");
        out = int(v);
        return;
    }
    if (j.is_number_float()) {
        // Range first: converting a double outside int's range is undefined behaviour.
        double d = j.get<double>();
        if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX) r.fail("number out of range for a 32-bit integer");
        // A float with no fraction counts as whole: 3.0 is stored as 3, while 3.5 drops through to
        // the failure at the end.
        if (d == std::floor(d)) {
            out = int(d);
            return;
        }
    }
    r.fail(std::string("expected ") + kind());
}

template <class F>
void FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>>::read(F& out, const nlohmann::json& j, FieldResolver& r) {
    if (!j.is_number()) r.fail(std::string("expected ") + kind());
    double d = j.get<double>();
    if (!std::isfinite(d)) r.fail("expected a finite number");
    if (std::fabs(d) > double(std::numeric_limits<F>::max())) r.fail("number out of range");
    out = F(d);
}
// The template's body is visible only in this source, so other sources link against these two
// instantiations.
template struct FieldCodec<float>;
template struct FieldCodec<double>;

void FieldCodec<std::string>::read(std::string& out, const nlohmann::json& j, FieldResolver& r) {
    if (!j.is_string()) r.fail(std::string("expected ") + kind());
    out = j.get<std::string>();
}

void FieldCodec<Vec3>::read(Vec3& out, const nlohmann::json& j, FieldResolver& r) {
    float v[3];
    readFloats(v, 3, j, r, kind());
    out = {v[0], v[1], v[2]};
}

void FieldCodec<Color>::read(Color& out, const nlohmann::json& j, FieldResolver& r) {
    float v[4] = {1, 1, 1, 1};
    // Three numbers leave alpha at 1. Any other shape also asks for three, so a list of five fails
    // the size check in readFloats.
    readFloats(v, j.is_array() && j.size() == 4 ? 4 : 3, j, r, kind());
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<Ref<SceneObject>>::read(Ref<SceneObject>& out, const nlohmann::json& j, FieldResolver& r) {
    if (j.is_null()) { out = nullptr; return; }
    if (!j.is_string()) r.fail(std::string("expected ") + kind());
    SceneObject* o = r.object(j.get<std::string>());
    if (!o) r.fail("no object at path '" + j.get<std::string>() + "'");
    out = o;
}

void FieldCodec<OpCall>::read(OpCall& out, const nlohmann::json& j, FieldResolver& r) {
    // Null gives an unbound call, whose invoke does nothing and returns false.
    if (j.is_null()) { out = {}; return; }
    if (!j.is_object()) r.fail(std::string("expected ") + kind());
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "component" && k != "operation" && k != "argument")
            r.fail("unknown key '" + k + "' in an operation call");
    // contains comes first because indexing a const JSON object with an absent key is undefined.
    if (!j.contains("target") || !j["target"].is_string()) r.fail("operation call needs a \"target\" object path");
    if (!j.contains("component") || !j["component"].is_string()) r.fail("operation call needs a \"component\" type name");
    if (!j.contains("operation") || !j["operation"].is_string()) r.fail("operation call needs an \"operation\" name");
    std::string path = j["target"].get<std::string>();
    std::string type = j["component"].get<std::string>();
    std::string opName = j["operation"].get<std::string>();
    SceneObject* o = r.object(path);
    if (!o) r.fail("no object at path '" + path + "'");
    const TypeInfo* info = r.registry().find(type);
    if (!info) r.fail("unknown component type '" + type + "'");
    Component* target = nullptr;
    for (size_t i = 0; i < o->componentCount() && !target; ++i) {
        Component& c = o->component(i);
        // Matches the exact dynamic type, so a component of a derived class is passed over; the
        // first match wins.
        if (std::type_index(typeid(c)) == info->type) target = &c;
    }
    if (!target) r.fail("object '" + path + "' has no " + type);
    const OperationInfo* op = info->operation(opName);
    if (!op) r.fail(type + " has no operation '" + opName + "'");
    OpArg arg;
    arg.kind = op->arg;
    const nlohmann::json* a = j.contains("argument") ? &j["argument"] : nullptr;
    switch (op->arg) {
    case OpArg::Kind::None:
        // Presence alone is refused, so even "argument": null fails here.
        if (a) r.fail(type + "." + opName + " takes no argument");
        break;
    case OpArg::Kind::String:
        if (!a || !a->is_string()) r.fail(type + "." + opName + " needs a string argument");
        arg.text = a->get<std::string>();
        break;
    case OpArg::Kind::Int:
        if (!a || !a->is_number_integer()) r.fail(type + "." + opName + " needs a whole-number argument");
        arg.number = a->get<int>();
        break;
    }
    out.target = target;
    // Points into the registry's TypeInfo, so the registry must outlive the call and its
    // operations list must stay unchanged.
    out.operation = op;
    out.arg = arg;
}

} // namespace rt
