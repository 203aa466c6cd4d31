#pragma once
// Builds a scene file's object tree: objects by handle, components as JSON, references by the
// object's path, which the writer knows. Output is ordered and stable, so a committed scene
// differs from a fresh one only where the description changed.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

using Json = nlohmann::ordered_json;

struct V3 {
    double x = 0, y = 0, z = 0;
};

class SceneWriter {
public:
    using Id = int;

    Id root(const std::string& name);
    Id child(Id parent, const std::string& name);

    SceneWriter& tag(Id id, const std::string& t);
    SceneWriter& inactive(Id id);
    SceneWriter& position(Id id, V3 p);
    SceneWriter& rotation(Id id, V3 eulerDegrees);
    SceneWriter& scale(Id id, V3 s);
    // Adds a component {"type": type, ...fields}.
    SceneWriter& add(Id id, const std::string& type, Json fields = Json::object());

    std::string path(Id id) const;
    Json paths(const std::vector<Id>& ids) const;

    void material(const std::string& name, V3 color, const std::string& pattern = "", bool emissive = false,
                  const V3* second = nullptr);
    void sky(const std::string& material) { sky_ = material; }
    bool hasMaterial(const std::string& name) const;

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

    std::vector<Node> nodes_;
    std::vector<Id> roots_;
    Json materials_ = Json::array();
    std::string sky_;
};

Json vec(V3 v);
double round3(double v);

} // namespace levelgen
