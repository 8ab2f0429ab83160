/*
 * Moves rectangles of pixels between the mask, its shadow and small targets held by each step. A
 * stroke goes through touch() and endStroke(); its step then travels between the back of done_ and
 * the back of undone_. As long as each change is reported by touch(), the shadow equals the mask
 * between strokes, which is why put() writes to both. Without a shadow nothing is recorded or
 * replayed.
 */
#include "engine/mask_history.h"

namespace pel {

void MaskHistory::reset(std::shared_ptr<RenderTarget> mask) {
  mask_ = std::move(mask);
  done_.clear();
  undone_.clear();
  open_ = {};
  shadow_.reset();
  if (!mask_ || !mask_->valid()) return;
  shadow_ = grab(*mask_, {0, 0, mask_->width(), mask_->height()});
}

bool MaskHistory::adopt(std::shared_ptr<RenderTarget> mask) {
  if (!shadow_ || !mask || !mask->valid() || mask->width() != shadow_->width() ||
      mask->height() != shadow_->height()) {
    reset(std::move(mask));
    return false;
  }
  mask_ = std::move(mask);
  return true;
}

void MaskHistory::touchAll() {
  if (mask_) touch({0, 0, mask_->width(), mask_->height()});
}

void MaskHistory::touch(const PixelRect& region) {
  if (!shadow_) return;
  open_ = open_.united(region.clipped({0, 0, mask_->width(), mask_->height()}));
}

void MaskHistory::endStroke() {
  if (open_.empty() || !shadow_) {
    open_ = {};
    return;
  }
  // Only the shadow still has the old pixels here, so they are saved before the next line
  // overwrites them.
  Step step{open_, grab(*shadow_, open_), nullptr};
  copyRegion(*mask_, open_, *shadow_, {open_.x, open_.y});
  open_ = {};
  undone_.clear();
  done_.push_back(std::move(step));
  trim();
}

bool MaskHistory::undo() {
  if (done_.empty() || !shadow_) return false;
  endStroke();
  if (done_.empty()) return false;
  Step step = std::move(done_.back());
  done_.pop_back();
  // A step that was redone still has its after pixels, so a further undo reuses them.
  if (!step.after) step.after = grab(*mask_, step.region);
  put(*step.before, step.region);
  undone_.push_back(std::move(step));
  return true;
}

bool MaskHistory::redo() {
  if (undone_.empty() || !shadow_) return false;
  Step step = std::move(undone_.back());
  undone_.pop_back();
  put(*step.after, step.region);
  done_.push_back(std::move(step));
  return true;
}

std::size_t MaskHistory::stepBytes(const Step& step) {
  // Four bytes a pixel: a 100 x 50 rectangle counts 20,000 bytes, and 40,000 once an undo has made
  // the second copy.
  return static_cast<std::size_t>(step.region.area()) * 4 * (step.after ? 2 : 1);
}

std::size_t MaskHistory::bytes() const {
  std::size_t total = shadow_ ? static_cast<std::size_t>(shadow_->width()) * shadow_->height() * 4 : 0;
  for (const Step& s : done_) total += stepBytes(s);
  for (const Step& s : undone_) total += stepBytes(s);
  return total;
}

std::shared_ptr<RenderTarget> MaskHistory::grab(const RenderTarget& from, const PixelRect& region) const {
  std::shared_ptr<RenderTarget> pixels = RenderTarget::create(region.width, region.height);
  copyRegion(from, region, *pixels, {0, 0});
  return pixels;
}

void MaskHistory::put(const RenderTarget& pixels, const PixelRect& region) {
  copyRegion(pixels, {0, 0, region.width, region.height}, *mask_, {region.x, region.y});
  copyRegion(pixels, {0, 0, region.width, region.height}, *shadow_, {region.x, region.y});
}

void MaskHistory::trim() {
  std::size_t held = 0;
  for (const Step& s : done_) held += stepBytes(s);
  for (const Step& s : undone_) held += stepBytes(s);
  // With the default limits one 4096 x 4096 step is exactly 64 MiB and stays; a second pushes the
  // older one out.
  while (!done_.empty() && (static_cast<int>(done_.size()) > maxSteps_ || held > maxBytes_)) {
    held -= stepBytes(done_.front());
    done_.pop_front();
  }
}

}  // namespace pel
