// Registers what layouts and the resource cache need of rendering: the
// components Camera, SpriteRenderer, MeshRenderer, MeshHolder, SortingGroup
// and SpriteMask under those type names, and resource loaders for
//   ReadableTexture  "<path>.png" (8-bit RGBA, uploaded);
//   Sprite           "<path>.png" over its texture (shared with the texture entry);
//   Shader           "<path>.glsl" (format in shader_source.h);
//   Material         "<path>.material.json":
//                    {"shader": "shaders/x", "textures": {"_MainTex": "path"},
//                     "floats": {"_BlendOpValue": 0}, "vectors": {"_Color": [1, 1, 1, 1]}}.
// A picture may have an import file "<path>.import.json" beside it; every key
// is optional:
//   {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "rect": [x, y, w, h],
//    "border": [left, bottom, right, top], "filter": "bilinear" | "point",
//    "wrap": "clamp" | "repeat", "readable": true}
// An import file or material file that cannot be used is an error line naming
// it; its picture still loads with the defaults. Safe to call more than once.
#pragma once

namespace pel {

void registerRenderTypes();

}  // namespace pel
