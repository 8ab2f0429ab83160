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
// Every member is checked for its type and every field value for its type and
// range (numbers a field cannot hold, enum values the enum does not have);
// each misfit is an error line naming the object and the member or field,
// and the rest of the layout still loads. A layout nested deeper than
// kMaxLayoutDepth JSON levels is refused as a whole with one error line.
//
// The objects keep their layout entries for cloning: one shared document per
// layout, so a layout costs memory in proportion to its size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pel {

class Scene;
class Object;

// How deeply a layout's JSON may nest (arrays and objects, at any place).
inline constexpr int kMaxLayoutDepth = 256;

// Builds the screen of layout `name` without running any hook; null after an
// error line when the file is missing or is not a layout.
std::unique_ptr<Scene> buildScene(const std::string& name);
// The names of the layouts the resource roots hold (every scenes/<name>.json),
// sorted, each once.
std::vector<std::string> sceneNames();
// Builds a screen from a layout document already read. The resources its
// components' fields name are decoded side by side on the workers first
// (Resources::prefetch), then loaded as the objects are built; those of
// objects the layout hides ("active": false) are left out of that prefetch.
std::unique_ptr<Scene> buildSceneFrom(const std::string& name, nlohmann::json layout);
// Starts decoding the resources the layout of screen `name` names, ahead of
// building it (say while the graphics context starts); a missing or broken
// layout is left for buildScene() to report.
void prefetchScene(const std::string& name);
// Builds a copy of an object description (an entry of a layout document)
// under `parent` (or as a root of `scene`), resolves its references, and runs
// its hooks when the screen is open.
Object* buildClone(const std::shared_ptr<const nlohmann::json>& description, Scene* scene, Object* parent);

}  // namespace pel
