#pragma once
// Builds a scene file's object tree: objects by handle, components as JSON, references by the
// object's path, which the writer knows. Output is ordered and stable, so a committed scene
// differs from a fresh one only where the description changed.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace scenekit {

using Json = nlohmann::ordered_json;

struct V3 {
    double x = 0, y = 0, z = 0;
};

// An entry of the scene's material list.
struct Material {
    std::string name;
    V3 color;
    std::string pattern = "";              // "" for a plain colour
    bool emissive = false;
    std::optional<V3> second = std::nullopt; // the pattern's second colour
};

class SceneWriter {
public:
    using Id = int;

    // Sibling names must be unique and free of '/', so every object has a path that names it.
    Id root(const std::string& name);
    Id child(Id parent, const std::string& name);

    SceneWriter& tag(Id id, const std::string& t);
    SceneWriter& inactive(Id id);
    SceneWriter& position(Id id, V3 p);
    SceneWriter& rotation(Id id, V3 eulerDegrees);
    SceneWriter& scale(Id id, V3 s);
    // Adds a component {"type": type, ...fields}.
    SceneWriter& add(Id id, const std::string& type, Json fields = Json::object());

    // The object as the scene file will hold it, with everything under it.
    Json object(Id id) const;

    // How other objects' fields refer to this one.
    std::string path(Id id) const;
    Json paths(const std::vector<Id>& ids) const;

    // A material of this file; a second one of the same name is ignored.
    void material(const Material& m);
    bool hasMaterial(const std::string& name) const;
    void sky(const std::string& material) { sky_ = material; }
    // A picture asset (file relative to assets/), for UI images.
    void picture(const std::string& name, const std::string& file);

    Json toJson() const;

private:
    struct Node {
        std::string name;
        std::string tag;
        bool active = true;
        bool hasPos = false, hasRot = false, hasScale = false;
        V3 pos, rot, scl{1, 1, 1};
        Json components = Json::array();
        std::vector<Id> children;
        Id parent = -1;
    };
    Json nodeJson(Id id) const;
    void checkUnique(Id parent, const std::string& name) const;
    Node& node(Id id);

    std::vector<Node> nodes_;
    std::vector<Id> roots_;
    Json materials_ = Json::array();
    Json pictures_ = Json::array();
    std::string sky_;
};

// Vectors are written to the millimetre, and never as "-0".
Json vec(V3 v);
double round3(double v);

// Writes a scene the way committed scenes are kept (one-space indent, final newline); throws
// std::runtime_error when the file cannot be written.
void saveScene(const Json& scene, const std::string& path);

} // namespace scenekit
