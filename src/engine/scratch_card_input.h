// ScratchCardInput: turns one frame of touches and mouse into scratch events
// for one ScratchCard.
//
// Ten slots: slot 0 is the mouse (left button), slot k (1..9) the finger whose
// platform id is k - 1; touches with other finger ids are ignored. Update()
// polls the input facade once per frame (one UI hit test per frame, for the
// first touch, or for the mouse when there is no touch; a blocked frame samples
// nothing but still ends strokes whose touch or button was released) and maps
// each sample through OnScratch. Scratch() then raises, for every slot in a
// stroke in slot order, OnScratchStart followed by OnScratchHole (start and end
// of the slot's segment equal) or OnScratchLine. Samples alternate between the
// two ends of the segment, so odd samples are joined to the previous odd one
// and even samples to the odd one before them. Nothing is drawn here.
#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/handler_list.h"

class ScratchCard;

class ScratchCardInput {
 public:
  using ScratchHandler = HandlerList<glm::vec2(glm::vec2)>;
  using ScratchStartHandler = HandlerList<void()>;
  using ScratchLineHandler = HandlerList<void(glm::vec2, glm::vec2)>;
  using ScratchHoleHandler = HandlerList<void(glm::vec2)>;

  static constexpr int MaxTouchCount = 10;

  explicit ScratchCardInput(ScratchCard& card);

  // True while any slot is in a stroke.
  bool IsScratching() const;
  // Polls the current frame's input.
  void Update();
  // Records one sample for `fingerId` (a slot index) at a screen position.
  void TryScratch(int fingerId, glm::vec2 position);
  // Raises this frame's events for every slot in a stroke.
  void Scratch();

  ScratchHandler OnScratch;          // screen position -> surface position
  ScratchStartHandler OnScratchStart;
  ScratchLineHandler OnScratchLine;  // surface positions
  ScratchHoleHandler OnScratchHole;  // surface position

  ScratchCard* scratchCard;
  std::array<glm::vec2, MaxTouchCount> eraseStartPositions{};
  std::array<glm::vec2, MaxTouchCount> eraseEndPositions{};
  glm::vec2 erasePosition{0.0f};
  std::array<bool, MaxTouchCount> isScratching{};
  std::array<bool, MaxTouchCount> isStartPosition{};
  bool isWebgl = false;
};
