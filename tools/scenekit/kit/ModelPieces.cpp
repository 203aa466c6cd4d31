/*
 * Builds the JSON of model renderers and the objects that carry them. modelPiece and modelBox both
 * start from modelRenderer; modelBox then adds a size.
 */
#include "kit/ModelPieces.h"

namespace scenekit {

Json modelRenderer(const std::string& model, const std::string& node, const Json& materials) {
    Json r = {{"model", model}};
    // Optional keys are left out, not written empty, so a whole model has no "node" key.
    if (!node.empty()) r["node"] = node;
    if (!materials.is_null()) r["materials"] = materials;
    return r;
}

Id modelPiece(SceneWriter& w, Id parent, const std::string& name, V3 pos, const std::string& model,
              const std::string& node, const Json& materials) {
    Id id = w.child(parent, name);
    if (pos.x != 0 || pos.y != 0 || pos.z != 0) w.position(id, pos);
    w.add(id, "Renderer", modelRenderer(model, node, materials));
    return id;
}

Id modelBox(SceneWriter& w, Id parent, const std::string& name, V3 pos, V3 size, const std::string& model,
            const std::string& node, const Json& materials, double yaw) {
    Id id = w.child(parent, name);
    w.position(id, pos);
    if (yaw != 0) w.rotation(id, {0, yaw, 0});
    Json r = modelRenderer(model, node, materials);
    // The node is made at 1 x 1 x 1, so the box's dimensions serve directly as its scale.
    r["size"] = vec(size);
    w.add(id, "Renderer", r);
    return id;
}

} // namespace scenekit
