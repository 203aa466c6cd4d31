#pragma once
// Renderers that draw the studio's models (assets/models, made by tools/make-models.sh; the
// contract of their nodes, origins and sizes is docs/models.md). A scene names a model by its
// file's name; a renderer that names a node draws that node standing at its object, so one model
// dresses the several objects of a rig that move apart (a bus's body, wheels and door).
#include <string>

#include "kit/SceneWriter.h"

namespace scenekit {

using Id = SceneWriter::Id;

// The fields of a Renderer drawing `model` (or its node `node`); `materials`, when given,
// repaint it (by slot for a node, the model's "Paint", "Shirt" or "Wall" for a whole model).
Json modelRenderer(const std::string& model, const std::string& node = "", const Json& materials = Json());
// A child object at `pos` dressed by a model or one node of it.
Id modelPiece(SceneWriter& w, Id parent, const std::string& name, V3 pos, const std::string& model,
              const std::string& node = "", const Json& materials = Json());
// A child object at `pos`, turned by `yaw` (degrees about +Y), dressed by a model's node made at a
// unit box (1 x 1 x 1 about its origin) and scaled to a box of `size`.
Id modelBox(SceneWriter& w, Id parent, const std::string& name, V3 pos, V3 size, const std::string& model,
            const std::string& node, const Json& materials = Json(), double yaw = 0);

} // namespace scenekit
