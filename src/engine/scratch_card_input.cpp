#include "engine/scratch_card_input.h"

#include <utility>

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
  hasPendingStart_[slot] = false;
  endsAfterScratch_[slot] = false;
}

void ScratchCardInput::Update() {
  sampledThisFrame_.fill(false);
  for (int slot = 0; slot < MaxTouchCount; ++slot)
    if (std::exchange(endsAfterScratch_[slot], false)) isScratching[slot] = false;
  const pel::Input& in = pel::input();
  const int pointer = in.touchCount() > 0 ? in.touch(0).fingerId : -1;
  const bool blocked = in.isPointerOverUI(pointer);
  if (!scratchCard->InputEnabled && !blocked && !OnPressWhileOff.empty() && pressedNow(in)) OnPressWhileOff();
  // A full-screen ad that holds the pointer is input off too: the card sees
  // no pointer, so a stroke would otherwise stay open with no end.
  if (!scratchCard->InputEnabled || in.inputCaptured()) {
    EndStrokesWhileOff(in);
    return;
  }

  if (in.touchSupported() && in.touchCount() > 0 && !isWebgl) {
    for (const pel::Touch& touch : in.touches()) {
      if (touch.fingerId < 0 || touch.fingerId >= MaxTouchCount - 1) continue;
      UpdateTouch(touch.fingerId + 1, touch, blocked);
    }
    return;
  }
  UpdateMouse(in, blocked);
}

bool ScratchCardInput::pressedNow(const pel::Input& in) const {
  if (in.touchSupported() && in.touchCount() > 0 && !isWebgl) {
    for (const pel::Touch& touch : in.touches())
      if (touch.phase == pel::TouchPhase::Began) return true;
    return false;
  }
  return in.mouseButtonDown(0);
}

void ScratchCardInput::EndStrokesWhileOff(const pel::Input& in) {
  for (int slot = 0; slot < MaxTouchCount; ++slot) {
    if (isScratching[slot] || hasPendingStart_[slot]) heldThroughOff_[slot] = true;
    ResetStroke(slot);
  }
  // The device's own state: lifts are followed also while an ad holds the
  // pointer and the facade answers as if there were none.
  const pel::InputFrame& device = in.frame();
  for (const pel::Touch& touch : device.touches) {
    if (touch.fingerId < 0 || touch.fingerId >= MaxTouchCount - 1) continue;
    const bool lifted = touch.phase == pel::TouchPhase::Ended || touch.phase == pel::TouchPhase::Canceled;
    heldThroughOff_[touch.fingerId + 1] = !lifted;
  }
  heldThroughOff_[0] = device.mouseHeld[0];
}

void ScratchCardInput::UpdateTouch(int slot, const pel::Touch& touch, bool blocked) {
  if (heldThroughOff_[slot] && touch.phase != pel::TouchPhase::Began) {
    // A finger held while input was off draws nothing until it is lifted.
    if (touch.phase == pel::TouchPhase::Ended || touch.phase == pel::TouchPhase::Canceled) heldThroughOff_[slot] = false;
    return;
  }
  switch (touch.phase) {
    case pel::TouchPhase::Began: {
      heldThroughOff_[slot] = false;
      // Every touch begin starts a new stroke, also one that begins on the
      // UI; off the UI the stroke starts where the touch began, drawn once the
      // touch moves or stays (at once when it moved within this frame).
      ResetStroke(slot);
      if (blocked) return;
      const pel::PointerSamples samples = pel::samplesOf(touch);
      PendStart(slot, samples[0]);
      if (samples.size() > 1) {
        StartPendingStroke(slot);
        for (size_t i = 1; i < samples.size(); ++i) TryScratch(slot, samples[i]);
      }
      return;
    }
    case pel::TouchPhase::Moved:
    case pel::TouchPhase::Stationary:
      if (blocked) return;
      StartPendingStroke(slot);
      for (glm::vec2 p : pel::samplesOf(touch)) TryScratch(slot, p);
      return;
    case pel::TouchPhase::Ended:
    case pel::TouchPhase::Canceled:
      // The moves before the lift still belong to the stroke; strokes end
      // whether or not the frame is blocked.
      hasPendingStart_[slot] = false;
      EndStroke(slot, blocked ? pel::PointerSamples{} : touch.samples);
      return;
  }
}

void ScratchCardInput::UpdateMouse(const pel::Input& in, bool blocked) {
  // Every press starts a new stroke, also one that begins on the UI.
  if (in.mouseButtonDown(0)) {
    ResetStroke(0);
    heldThroughOff_[0] = false;
  }
  if (heldThroughOff_[0]) {
    // A button held while input was off draws nothing until it is released.
    if (in.mouseButtonUp(0) || !in.mouseButton(0)) heldThroughOff_[0] = false;
    return;
  }
  if (in.mouseButtonUp(0)) {
    EndStroke(0, blocked ? pel::PointerSamples{} : in.mouseSamples());
    return;
  }
  if (!blocked && in.mouseButton(0))
    for (glm::vec2 p : in.mouseSamples()) TryScratch(0, p);
}

void ScratchCardInput::PendStart(int slot, glm::vec2 screenPosition) {
  if (!OnScratch.empty()) erasePosition = OnScratch(screenPosition);
  pendingStarts_[slot] = erasePosition;
  hasPendingStart_[slot] = true;
}

void ScratchCardInput::StartPendingStroke(int slot) {
  if (!std::exchange(hasPendingStart_[slot], false)) return;
  AddSample(slot, pendingStarts_[slot]);
}

void ScratchCardInput::EndStroke(int slot, const pel::PointerSamples& lastMoves) {
  if (!isScratching[slot] || lastMoves.empty()) {
    isScratching[slot] = false;
    return;
  }
  for (glm::vec2 p : lastMoves) TryScratch(slot, p);
  endsAfterScratch_[slot] = true;
}

void ScratchCardInput::TryScratch(int fingerId, glm::vec2 position) {
  if (fingerId < 0 || fingerId >= MaxTouchCount) return;
  if (!OnScratch.empty()) erasePosition = OnScratch(position);
  AddSample(fingerId, erasePosition);
}

void ScratchCardInput::AddSample(int slot, glm::vec2 sample) {
  glm::vec2& start = eraseStartPositions[slot];
  glm::vec2& end = eraseEndPositions[slot];
  if (!sampledThisFrame_[slot]) {
    frameSegments_[slot].clear();
    sampledThisFrame_[slot] = true;
  } else if (isScratching[slot] && samePoint(sample, end)) {
    return;  // a pointer held still adds one hole per frame, not one per sample
  }
  if (!isScratching[slot] || isStartPosition[slot]) {
    // The first sample of a stroke: a hole.
    start = end = sample;
    isScratching[slot] = true;
    isStartPosition[slot] = false;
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
  frameSegments_[slot].push_back({start, end});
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
    if (std::exchange(endsAfterScratch_[slot], false)) isScratching[slot] = false;
  }
}
