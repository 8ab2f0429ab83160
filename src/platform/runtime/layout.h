// Screen layouts: JSON descriptions of a screen's objects and components.
//
// A layout file content/scenes/<name>.json holds
//   { "objects": [ OBJECT, ... ] }
// and an OBJECT is
//   { "name": "Panel", "active": true, "mainCamera": false,
//     "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [x, y, z],
//     "components": [ { "type": "obj_ScratchUI", "enabled": true,
//                       "fields": { "m_panel": "/Canvas/Panel", ... } }, ... ],
//     "children": [ OBJECT, ... ] }
// Unknown component types, unknown fields and values that do not fit are
// error lines; the rest of the layout still loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pel {

class Scene;
class Object;

// Builds the screen of layout `name` without running any hook; null after an
// error line when the file is missing or is not a layout.
std::unique_ptr<Scene> buildScene(const std::string& name);
// The names of the layouts the resource roots hold (every scenes/<name>.json),
// sorted, each once.
std::vector<std::string> sceneNames();
// Builds a screen from a layout document already read.
std::unique_ptr<Scene> buildSceneFrom(const std::string& name, const nlohmann::json& layout);
// Builds a copy of an object description under `parent` (or as a root of
// `scene`), resolves its references, and runs its hooks when the screen is open.
Object* buildClone(const nlohmann::json& description, Scene* scene, Object* parent);

}  // namespace pel
