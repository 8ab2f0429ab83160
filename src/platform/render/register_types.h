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
//
// setDecodedPictures() installs a source of pictures decoded ahead of their
// load elsewhere (the browser page decodes pictures off its main thread): a
// texture's file is asked there first and decoded here only when the source
// has none. The pixels are 8-bit RGBA, bottom row first. Without a source
// (the default) every picture is decoded here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pel {

void registerRenderTypes();

// Fills `rgba`, `width` and `height` and answers true when it holds the
// picture of `file` decoded; it must touch nothing but its arguments and
// its own store (a preparation may run on a worker).
using DecodedPictureSource =
    std::function<bool(const std::string& file, std::vector<std::uint8_t>& rgba, int& width, int& height)>;
void setDecodedPictures(DecodedPictureSource source);

}  // namespace pel
