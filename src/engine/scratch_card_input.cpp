#include "engine/scratch_card_input.h"

#include <glm/geometric.hpp>

#include "engine/scratch_card.h"
#include "engine/scratch_card_renderer.h"
#include "platform/input/input.h"

namespace {
// Positions closer than 0.00001 pixel are the same point.
constexpr float kSamePointDistanceSquared = 0.00001f * 0.00001f;
// Events a slot can get in one frame before its list has to grow.
constexpr size_t kSegmentsPerFrame = 64;

bool samePoint(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return glm::dot(d, d) < kSamePointDistanceSquared;
}
}  // namespace

ScratchCardInput::ScratchCardInput(ScratchCard& card) : scratchCard(&card) {
  isStartPosition.fill(true);
  for (auto& segments : frameSegments_) segments.reserve(kSegmentsPerFrame);
}

bool ScratchCardInput::IsScratching() const {
  for (bool s : isScratching)
    if (s) return true;
  return false;
}

void ScratchCardInput::ResetStroke(int slot) {
  isScratching[slot] = false;
  isStartPosition[slot] = true;
}

void ScratchCardInput::Update() {
  sampledThisFrame_.fill(false);
  const pel::Input& in = pel::input();
  const int pointer = in.touchCount() > 0 ? in.touch(0).fingerId : -1;
  const bool blocked = in.isPointerOverUI(pointer);
  if (!scratchCard->InputEnabled) return;

  if (in.touchSupported() && in.touchCount() > 0 && !isWebgl) {
    for (const pel::Touch& touch : in.touches()) {
      if (touch.fingerId < 0 || touch.fingerId >= MaxTouchCount - 1) continue;
      const int slot = touch.fingerId + 1;
      if (touch.phase == pel::TouchPhase::Ended || touch.phase == pel::TouchPhase::Canceled) {
        isScratching[slot] = false;
        continue;
      }
      // Every touch begin starts a new stroke, also one that begins on the UI.
      if (touch.phase == pel::TouchPhase::Began) {
        ResetStroke(slot);
        continue;
      }
      if (!blocked) TryScratch(slot, touch.position);
    }
    return;
  }

  // Every press starts a new stroke, also one that begins on the UI.
  if (in.mouseButtonDown(0)) ResetStroke(0);
  if (!blocked && in.mouseButton(0)) TryScratch(0, in.mousePosition());
  if (in.mouseButtonUp(0)) isScratching[0] = false;
}

void ScratchCardInput::TryScratch(int fingerId, glm::vec2 position) {
  if (fingerId < 0 || fingerId >= MaxTouchCount) return;
  if (!OnScratch.empty()) erasePosition = OnScratch(position);
  const glm::vec2 sample = erasePosition;
  glm::vec2& start = eraseStartPositions[fingerId];
  glm::vec2& end = eraseEndPositions[fingerId];
  if (!sampledThisFrame_[fingerId]) {
    frameSegments_[fingerId].clear();
    sampledThisFrame_[fingerId] = true;
  }
  if (!isScratching[fingerId] || isStartPosition[fingerId]) {
    // The first sample of a stroke: a hole.
    start = end = sample;
    isScratching[fingerId] = true;
    isStartPosition[fingerId] = false;
  } else {
    // The previous event was drawn if it was a hole or a line of at least one
    // stamp; then the line goes on from its sample. A shorter line keeps its
    // start, so small steps add up to a line instead of being lost.
    const bool drawn = samePoint(start, end) ||
                       ScratchCardRenderer::StampCount(glm::distance(start, end), scratchCard->RenderTargetQuality) > 0;
    if (drawn) start = end;
    if (samePoint(sample, end)) start = sample;  // held still: a hole
    end = sample;
  }
  frameSegments_[fingerId].push_back({start, end});
}

void ScratchCardInput::Raise(const Segment& segment) {
  if (samePoint(segment.start, segment.end))
    OnScratchHole(segment.end);
  else
    OnScratchLine(segment.start, segment.end);
}

void ScratchCardInput::Scratch() {
  for (int slot = 0; slot < MaxTouchCount; ++slot) {
    if (!isScratching[slot]) continue;
    OnScratchStart();
    if (sampledThisFrame_[slot]) {
      for (const Segment& segment : frameSegments_[slot]) Raise(segment);
    } else {
      // No sample this frame (the finger is held while the frame is blocked,
      // or input is off): the latest event again.
      Raise({eraseStartPositions[slot], eraseEndPositions[slot]});
    }
  }
}
