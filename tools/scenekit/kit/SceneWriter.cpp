/*
 * Keeps a scene as a flat list of nodes linked by index and turns it into JSON on request. An Id
 * is a node's place in that list, and nodes are appended but not removed, so it stays valid as the
 * list grows. root and child check a name before adding its node; the chained setters then fill
 * the node in. A path can be taken as soon as its object exists, since name and parent do not
 * change later.
 */
#include "kit/SceneWriter.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace scenekit {

double round3(double v) {
    // For -0.0004 the rounding gives -0, which compares equal to 0, so the next line returns a
    // plain 0.
    double r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r; // no "-0"
}

Json vec(V3 v) { return Json::array({round3(v.x), round3(v.y), round3(v.z)}); }

void SceneWriter::checkUnique(Id parent, const std::string& name) const {
    // A negative parent means the top level; an unknown one throws std::out_of_range.
    const std::vector<Id>& siblings = parent < 0 ? roots_ : nodes_.at(parent).children;
    for (Id s : siblings)
        if (nodes_[s].name == name) throw std::runtime_error("two objects named '" + name + "' under one parent");
    if (name.empty() || name.find('/') != std::string::npos) throw std::runtime_error("bad object name '" + name + "'");
}

SceneWriter::Node& SceneWriter::node(Id id) { return nodes_.at(id); }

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
    // The parent is reached by index after the push, because the push may move the nodes and leave
    // an earlier reference dangling.
    nodes_[parent].children.push_back(id);
    return id;
}

SceneWriter& SceneWriter::tag(Id id, const std::string& t) { node(id).tag = t; return *this; }
SceneWriter& SceneWriter::inactive(Id id) { node(id).active = false; return *this; }
SceneWriter& SceneWriter::position(Id id, V3 p) { node(id).pos = p; node(id).hasPos = true; return *this; }
SceneWriter& SceneWriter::rotation(Id id, V3 r) { node(id).rot = r; node(id).hasRot = true; return *this; }
SceneWriter& SceneWriter::scale(Id id, V3 s) { node(id).scl = s; node(id).hasScale = true; return *this; }

SceneWriter& SceneWriter::add(Id id, const std::string& type, Json fields) {
    Json c = Json::object();
    c["type"] = type;
    // A "type" among the fields would replace the value set above, though the key stays first.
    for (auto& [k, v] : fields.items()) c[k] = v;
    node(id).components.push_back(std::move(c));
    return *this;
}

std::string SceneWriter::path(Id id) const {
    const Node& n = nodes_.at(id);
    return n.parent < 0 ? n.name : path(n.parent) + "/" + n.name;
}

Json SceneWriter::paths(const std::vector<Id>& ids) const {
    Json a = Json::array();
    for (Id i : ids) a.push_back(path(i));
    return a;
}

void SceneWriter::material(const Material& mat) {
    if (hasMaterial(mat.name)) return;
    Json m = Json::object();
    m["name"] = mat.name;
    m["color"] = vec(mat.color);
    if (!mat.pattern.empty()) m["pattern"] = mat.pattern;
    if (mat.second) m["secondColor"] = vec(*mat.second);
    if (mat.emissive) m["emissive"] = true;
    materials_.push_back(m);
}

bool SceneWriter::hasMaterial(const std::string& name) const {
    for (auto& m : materials_)
        if (m["name"] == name) return true;
    return false;
}

void SceneWriter::picture(const std::string& name, const std::string& file) {
    for (auto& p : pictures_)
        if (p["name"] == name) throw std::runtime_error("two pictures named '" + name + "'");
    pictures_.push_back(Json{{"name", name}, {"file", file}});
}

Json SceneWriter::nodeJson(Id id) const {
    // The index is unchecked here: object tests its Id first, while toJson and the recursion pass
    // Ids taken from the tree itself.
    const Node& n = nodes_[id];
    Json o = Json::object();
    o["name"] = n.name;
    if (!n.tag.empty()) o["tag"] = n.tag;
    if (!n.active) o["active"] = false;
    // The flag records that a setter was called, so a position set to zero is still written.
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

Json SceneWriter::object(Id id) const {
    if (id < 0 || size_t(id) >= nodes_.size()) throw std::out_of_range("no object " + std::to_string(id));
    return nodeJson(id);
}

Json SceneWriter::toJson() const {
    Json s = Json::object();
    s["format"] = 1;
    if (!sky_.empty()) s["sky"] = sky_;
    s["materials"] = materials_;
    if (!pictures_.empty()) s["pictures"] = pictures_;
    Json objs = Json::array();
    for (Id r : roots_) objs.push_back(nodeJson(r));
    s["objects"] = objs;
    return s;
}

void saveScene(const Json& scene, const std::string& path) {
    // Opening empties an existing file, so a failure after this point loses its old content.
    // Binary mode keeps line ends the same on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << scene.dump(1) << "\n";
    // Flushing here makes a late write error throw; the stream's destructor would drop it
    // silently.
    if (!out.flush()) throw std::runtime_error("writing " + path + " failed");
}

} // namespace scenekit
