#include "engine/scratch_card_input.h"

#include <glm/geometric.hpp>

#include "engine/scratch_card.h"
#include "platform/input/input.h"

namespace {
// Start and end closer than 0.00001 pixel make a hole.
constexpr float kHoleDistanceSquared = 0.00001f * 0.00001f;
}  // namespace

ScratchCardInput::ScratchCardInput(ScratchCard& card) : scratchCard(&card) { isStartPosition.fill(true); }

bool ScratchCardInput::IsScratching() const {
  for (bool s : isScratching)
    if (s) return true;
  return false;
}

void ScratchCardInput::Update() {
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
      if (blocked) continue;
      if (touch.phase == pel::TouchPhase::Began) {
        isScratching[slot] = false;
        isStartPosition[slot] = true;
      } else {
        TryScratch(slot, touch.position);
      }
    }
    return;
  }

  if (!blocked) {
    if (in.mouseButtonDown(0)) {
      isScratching[0] = false;
      isStartPosition[0] = true;
    }
    if (in.mouseButton(0)) TryScratch(0, in.mousePosition());
  }
  if (in.mouseButtonUp(0)) isScratching[0] = false;
}

void ScratchCardInput::TryScratch(int fingerId, glm::vec2 position) {
  if (fingerId < 0 || fingerId >= MaxTouchCount) return;
  if (!OnScratch.empty()) erasePosition = OnScratch(position);
  if (isStartPosition[fingerId]) {
    eraseEndPositions[fingerId] = eraseStartPositions[fingerId];
    eraseStartPositions[fingerId] = erasePosition;
  } else {
    eraseEndPositions[fingerId] = erasePosition;
  }
  isStartPosition[fingerId] = !isStartPosition[fingerId];
  if (!isScratching[fingerId]) {
    eraseEndPositions[fingerId] = eraseStartPositions[fingerId];
    isScratching[fingerId] = true;
  }
}

void ScratchCardInput::Scratch() {
  for (int slot = 0; slot < MaxTouchCount; ++slot) {
    if (!isScratching[slot]) continue;
    OnScratchStart();
    const glm::vec2 d = eraseStartPositions[slot] - eraseEndPositions[slot];
    if (glm::dot(d, d) < kHoleDistanceSquared)
      OnScratchHole(erasePosition);
    else
      OnScratchLine(eraseStartPositions[slot], eraseEndPositions[slot]);
  }
}
