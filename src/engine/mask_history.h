// MaskHistory: undo and redo of whole strokes on a scratch mask, keeping only
// the rectangle each stroke touched.
//
// It holds a shadow copy of the mask as it stood at the last step boundary.
// While a stroke runs, touch() widens the stroke's rectangle (mask pixels);
// endStroke() closes it as one step: the rectangle's old pixels come from the
// shadow into a target of the rectangle's size, and the shadow takes the new
// ones. undo() keeps the rectangle's current pixels (for redo) and puts the
// old ones back; redo() does the reverse; both are exact pixel copies on the
// GPU, one frame at most. A new step drops the steps that were undone. At most
// `maxSteps` steps and `maxBytes` bytes of step pixels are kept; the oldest
// go first. reset() starts over on a (new) mask, which also covers any change
// to the mask made outside strokes; a mask that is not valid keeps nothing.
// A change made outside strokes that is to be undone like one (a load, a
// fill) touches the whole mask: touchAll() inside the running stroke, which
// then holds both, or followed by endStroke() as a step of its own. When such
// a change replaced the mask by a new target, adopt() moves the history onto
// it: the shadow still holds the pixels from before the change, so the steps
// stay (a target of another size, or not valid, starts over as reset does).
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "platform/render/region_copy.h"
#include "platform/render/render_target.h"

namespace pel {

class MaskHistory {
 public:
  static constexpr int kDefaultMaxSteps = 64;
  static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

  explicit MaskHistory(int maxSteps = kDefaultMaxSteps, std::size_t maxBytes = kDefaultMaxBytes)
      : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

  void reset(std::shared_ptr<RenderTarget> mask);
  // False when it had to start over.
  bool adopt(std::shared_ptr<RenderTarget> mask);
  const std::shared_ptr<RenderTarget>& mask() const { return mask_; }

  // The running stroke may change these mask pixels.
  void touch(const PixelRect& region);
  void touchAll();
  bool strokeOpen() const { return !open_.empty(); }
  // Closes the running stroke as one step (nothing when it touched nothing).
  void endStroke();

  bool undo();
  bool redo();
  int undoCount() const { return static_cast<int>(done_.size()); }
  int redoCount() const { return static_cast<int>(undone_.size()); }
  // GPU bytes held: the shadow and every step's pixels.
  std::size_t bytes() const;

 private:
  struct Step {
    PixelRect region;
    std::shared_ptr<RenderTarget> before;
    std::shared_ptr<RenderTarget> after;  // made by the first undo
  };
  static std::size_t stepBytes(const Step& step);
  std::shared_ptr<RenderTarget> grab(const RenderTarget& from, const PixelRect& region) const;
  void put(const RenderTarget& pixels, const PixelRect& region);
  void trim();

  int maxSteps_;
  std::size_t maxBytes_;
  std::shared_ptr<RenderTarget> mask_;
  std::shared_ptr<RenderTarget> shadow_;
  PixelRect open_;
  std::deque<Step> done_;
  std::vector<Step> undone_;
};

}  // namespace pel
