// Line art from a picture, on the GPU: the picture becomes a scratch-art
// cover like the shipped ones (pale lines on the dark sheet with its double
// border), kWidth x kHeight, through the passes of shaders/line_art.glsl
// over render targets: luminance of the framed window, Gaussian blur (two
// passes), Sobel gradient thinned to its ridges with two thresholds,
// hysteresis-like linking, then the cover itself with the edges thickened to
// lines. The edges are found at half the cover's size (kWorkWidth x
// kWorkHeight): lines are a few pixels wide, and llvmpipe's cost is per pixel.
//
// detail (0..1) sets how much of the picture becomes lines: more detail
// blurs less, keeps weaker edges and draws thinner lines. render() draws
// the cover for a detail and a frame; the luminance pass is kept and redrawn
// only when the frame changes, so moving the detail slider costs the other
// passes only. cover() is the result, a render target the caller may show
// or read back; it keeps its content until the next render().
//
// A filter without a current context, with a shader that did not build or a
// picture that is not valid is not valid(): render() then does nothing and
// returns false (the faults were logged where they happened).
#pragma once

#include <memory>

#include "pictures/cover_crop.h"

namespace pel {

class Material;
class RenderTarget;
class Texture;

class LineArtFilter {
 public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1080;
  static constexpr int kWorkWidth = kWidth / 2;
  static constexpr int kWorkHeight = kHeight / 2;

  explicit LineArtFilter(std::shared_ptr<Texture> picture);

  bool valid() const { return valid_; }
  bool render(float detail, const CoverFrame& frame);
  // The line weights of the cover render() drew last, for the progress
  // measure (red = the coverage of its lines, without the border), at
  // kWorkWidth x kWorkHeight; null when the filter is not valid.
  std::shared_ptr<RenderTarget> lineWeights();
  const std::shared_ptr<RenderTarget>& cover() const { return cover_; }
  const std::shared_ptr<Texture>& picture() const { return picture_; }

  // The filter's settings for a detail, for its tests and benchmark.
  struct Settings {
    float sigma, high, low, radius;
  };
  static Settings settingsFor(float detail);

 private:
  std::shared_ptr<Texture> picture_;
  std::shared_ptr<Material> material_;
  std::shared_ptr<RenderTarget> luminance_, work_[2], cover_;
  bool valid_ = false;
  bool luminanceDrawn_ = false;
  CoverFrame drawnFrame_;
};

}  // namespace pel
