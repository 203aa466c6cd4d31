/*
 * Holds the shared type registry and binds a JSON operation call to a live component. The path
 * gives the object, the type name its TypeInfo, and the two together the component; the
 * operation's declared kind then decides which argument is accepted. r.fail does not return, so
 * each step can use the pointer checked before it.
 */
#include "platform/scene/TypeRegistry.h"

namespace rt {

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

void FieldCodec<OpCall>::read(OpCall& out, const nlohmann::json& j, FieldResolver& r) {
    // Null clears the call to unbound, so invoke() returns false.
    if (j.is_null()) { out = {}; return; }
    if (!j.is_object()) r.fail(std::string("expected ") + kind());
    for (auto& [k, v] : j.items())
        if (k != "target" && k != "component" && k != "operation" && k != "argument")
            r.fail("unknown key '" + k + "' in an operation call");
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
    // Takes the first component whose exact runtime type matches; a class derived from the named
    // type does not count.
    for (size_t i = 0; i < o->componentCount() && !target; ++i) {
        Component& c = o->component(i);
        if (std::type_index(typeid(c)) == info->type) target = &c;
    }
    if (!target) r.fail("object '" + path + "' has no " + type);
    const OperationInfo* op = info->operation(opName);
    if (!op) r.fail(type + " has no operation '" + opName + "'");
    OpArg arg;
    arg.kind = op->arg;
    const nlohmann::json* a = j.contains("argument") ? &j["argument"] : nullptr;
    switch (op->arg) {
    // Even an explicit "argument": null is refused here, because the key's presence is what
    // counts.
    case OpArg::Kind::None:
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
    // Written only after every check, so a failed read leaves out unchanged. The operation pointer
    // aims into the registry's TypeInfo, which must outlive the call.
    out.target = target;
    out.operation = op;
    out.arg = arg;
}

} // namespace rt
