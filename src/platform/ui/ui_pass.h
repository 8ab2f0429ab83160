// The UI render pass: draws every shown root canvas of the open screen.
//
// Root canvases retain the pass while they exist: the first adds it to the
// running engine at render_pass::kUi (over the cameras, under the ad
// overlays), the last one gone removes it. Each frame it brings the layout up to
// date, builds every graphic's quads in hierarchy order, joins neighbours
// that sample the same texture with the same material into one mesh and
// draws them into the screen with the canvas's event camera (by default
// content/shaders/ui_default.glsl, alpha blended; a graphic with a material
// of its own draws with that). Without a current graphics context it draws
// nothing.
#pragma once

namespace pel {

void retainUiPass();
void releaseUiPass();
// Draws the UI now (the pass itself; tests may call it directly).
void drawUi();

}  // namespace pel
