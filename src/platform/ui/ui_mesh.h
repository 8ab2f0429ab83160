// Uploads UI quads (four UiVertex corners each, as addQuad appends them) into
// a mesh as two triangles per quad, replacing whatever the mesh held.
#pragma once

#include <vector>

#include "platform/render/mesh.h"
#include "platform/ui/ui_vertex.h"

namespace pel {

void fillUiMesh(Mesh& mesh, const std::vector<UiVertex>& quads);

}  // namespace pel
