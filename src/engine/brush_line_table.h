// BrushLineTable: what a line of stamps of a round brush adds to the mask,
// tabulated from the brush picture once, so that the renderer draws a whole
// line as one quad instead of a stamp per mask pixel.
//
// The stamps of a line lie evenly spaced on a straight segment, about one
// mask pixel apart; at any point, the sum of their strengths is the brush's
// strength integrated along the segment divided by the spacing (within an
// 8-bit step of the mask for a brush whose strength changes little from one
// stamp to the next). For a round brush that integral depends only on where
// the point lies along and across the segment, whatever the segment's
// direction. With P(r) the picture's strength at r texels from its centre
// (averaged round each circle, sampled as the GPU samples the brush: its
// filter and wrap mode, nothing outside the picture), the table holds
//
//   C(s, w) = integral from -R to s of P(sqrt(x * x + w * w)) dx
//
// for s from -R to R and w from 0 to R, R half the picture's diagonal (beyond
// R, C keeps its last value in s and is 0 in w). k stamps spaced h texels
// from a first centre then add (C(s + h / 2, |w|) - C(s - k h + h / 2, |w|)) / h
// at s texels along the segment and w across it.
//
// A picture is round when every direction's integrals lie within a fraction
// of an 8-bit step of the table's (checked on a set of directions); no table
// is made for any other picture, and its lines are drawn stamp by stamp.
//
// The texture holds (2 samples - 1) x samples entries (s, then w), spaced
// `spacing` texels, each a whole number of 24 bits (red the lowest byte);
// entry * valueScale is the integral. Nearest filtering.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/readable_texture.h"

struct BrushLineTable {
  // Entries across (w from 0 to R); along, twice as many less one.
  static constexpr int kSamples = 256;

  std::shared_ptr<pel::ReadableTexture> texture;
  float spacing = 1.0f;     // texels between entries
  float radius = 0.0f;      // R, texels
  float reach = 0.0f;       // how far from its centre the brush has strength, texels (at most R)
  float valueScale = 0.0f;  // integral per entry unit

  // The table of a brush picture of width x height texels (8-bit RGBA,
  // straight alpha, bottom row first; strength = red x alpha), sampled with
  // `filter` and `wrap`; nothing when the picture is not round. Without a
  // current context the texture is not valid.
  static std::optional<BrushLineTable> build(const std::vector<std::uint8_t>& rgba, int width, int height,
                                             pel::FilterMode filter, pel::WrapMode wrap);
};
