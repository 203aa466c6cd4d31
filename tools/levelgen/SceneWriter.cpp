/*
 * Collects objects in one flat list joined by ids, then nests them into JSON on request. root and
 * child hand out the ids that the other calls take; an id is an index into nodes_, which only
 * grows, so it stays valid as long as the writer. Names are checked on creation, which keeps every
 * path unambiguous.
 */
#include "SceneWriter.h"

#include <cmath>
#include <stdexcept>

namespace levelgen {

// Rounds to three decimals, halves away from zero: 1.2345678 becomes 1.235, and -0.0004 becomes
// plain 0.
double round3(double v) {
    double r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r; // no "-0"
}

Json vec(V3 v) { return Json::array({round3(v.x), round3(v.y), round3(v.z)}); }

// A negative parent means the top level. Callers run this before adding the node, so a rejected
// name leaves the tree unchanged. A "/" is refused because path() uses it as separator.
void SceneWriter::checkUnique(Id parent, const std::string& name) const {
    const std::vector<Id>& siblings = parent < 0 ? roots_ : nodes_[parent].children;
    for (Id s : siblings)
        if (nodes_[s].name == name) throw std::runtime_error("two objects named '" + name + "' under one parent");
    if (name.empty() || name.find('/') != std::string::npos) throw std::runtime_error("bad object name '" + name + "'");
}

SceneWriter::Id SceneWriter::root(const std::string& name) {
    checkUnique(-1, name);
    Node n;
    n.name = name;
    nodes_.push_back(n);
    roots_.push_back(Id(nodes_.size() - 1));
    return roots_.back();
}

SceneWriter::Id SceneWriter::child(Id parent, const std::string& name) {
    checkUnique(parent, name);
    Node n;
    n.name = name;
    n.parent = parent;
    nodes_.push_back(n);
    Id id = Id(nodes_.size() - 1);
    // Looked up by index after push_back, which may have moved the nodes; a reference taken
    // earlier could dangle.
    nodes_[parent].children.push_back(id);
    return id;
}

SceneWriter& SceneWriter::tag(Id id, const std::string& t) { nodes_[id].tag = t; return *this; }
SceneWriter& SceneWriter::inactive(Id id) { nodes_[id].active = false; return *this; }
// The flag, not the value, decides what is written: a position set to zero appears in the output,
// one never set does not.
SceneWriter& SceneWriter::position(Id id, V3 p) { nodes_[id].pos = p; nodes_[id].hasPos = true; return *this; }
SceneWriter& SceneWriter::rotation(Id id, V3 r) { nodes_[id].rot = r; nodes_[id].hasRot = true; return *this; }
SceneWriter& SceneWriter::scale(Id id, V3 s) { nodes_[id].scl = s; nodes_[id].hasScale = true; return *this; }

SceneWriter& SceneWriter::add(Id id, const std::string& type, Json fields) {
    Json c = Json::object();
    // Set first so that it leads the object, as ordered_json keeps insertion order. A field also
    // called "type" would replace its value.
    c["type"] = type;
    for (auto& [k, v] : fields.items()) c[k] = v;
    nodes_[id].components.push_back(std::move(c));
    return *this;
}

// Climbs to the root, so "Road" under "Level0" gives "Level0/Road".
std::string SceneWriter::path(Id id) const {
    const Node& n = nodes_.at(id);
    return n.parent < 0 ? n.name : path(n.parent) + "/" + n.name;
}

Json SceneWriter::paths(const std::vector<Id>& ids) const {
    Json a = Json::array();
    for (Id i : ids) a.push_back(path(i));
    return a;
}

void SceneWriter::material(const std::string& name, V3 color, const std::string& pattern, bool emissive,
                           const V3* second) {
    // The first definition wins; a later one of the same name is ignored even if its colour
    // differs.
    if (hasMaterial(name)) return;
    Json m = Json::object();
    m["name"] = name;
    m["color"] = vec(color);
    if (!pattern.empty()) m["pattern"] = pattern;
    if (second) m["secondColor"] = vec(*second);
    if (emissive) m["emissive"] = true;
    materials_.push_back(m);
}

bool SceneWriter::hasMaterial(const std::string& name) const {
    for (auto& m : materials_)
        if (m["name"] == name) return true;
    return false;
}

// Leaves out whatever was not set, and recurses through the children in the order they were
// created.
Json SceneWriter::nodeJson(Id id) const {
    const Node& n = nodes_[id];
    Json o = Json::object();
    o["name"] = n.name;
    if (!n.tag.empty()) o["tag"] = n.tag;
    if (!n.active) o["active"] = false;
    if (n.hasPos) o["position"] = vec(n.pos);
    if (n.hasRot) o["rotation"] = vec(n.rot);
    if (n.hasScale) o["scale"] = vec(n.scl);
    if (!n.components.empty()) o["components"] = n.components;
    if (!n.children.empty()) {
        Json c = Json::array();
        for (Id ch : n.children) c.push_back(nodeJson(ch));
        o["children"] = c;
    }
    return o;
}

Json SceneWriter::toJson() const {
    Json s = Json::object();
    s["format"] = 1;
    if (!sky_.empty()) s["sky"] = sky_;
    s["materials"] = materials_;
    Json objs = Json::array();
    for (Id r : roots_) objs.push_back(nodeJson(r));
    s["objects"] = objs;
    return s;
}

} // namespace levelgen
