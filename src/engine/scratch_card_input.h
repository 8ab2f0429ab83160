// ScratchCardInput: turns one frame of touches and mouse into scratch events
// for one ScratchCard.
//
// Ten slots: slot 0 is the mouse (left button), slot k (1..9) the finger whose
// platform id is k - 1; touches with other finger ids are ignored. Update()
// polls the input facade once per frame (one UI hit test per frame, for the
// first touch, or for the mouse when there is no touch; a blocked frame samples
// nothing but still ends strokes whose touch or button was released, and a
// press or touch begin always starts a new stroke, blocked or not) and maps
// each sample through OnScratch. Scratch() then raises, for every slot in a
// stroke in slot order, OnScratchStart followed by the slot's events of the
// frame: a hole or a line per sample.
//
// Samples of a frame: every motion sample the facade holds for the pointer,
// in order (its position alone when it has none). A mouse stroke starts at
// the press position; a touch stroke at the position where the touch began,
// drawn once the touch moves or stays (a touch that begins and ends without
// either draws nothing). The moves before a release or lift still draw, then
// the stroke ends. A position repeated within one frame adds nothing, so a
// pointer held still adds one hole per frame.
//
// Stroke rule, per slot: the first sample of a stroke stamps a hole; each
// later sample draws the line from the stroke's line start to it (the
// renderer stamps from the start towards the sample, the sample excluded); a
// sample equal to the previous one (held still) stamps a hole there. After a
// hole, or a line long enough for a stamp, the line start moves on to that
// sample; after a line too short for any stamp it stays, so a slow drag
// still draws a continuous line. eraseStartPositions / eraseEndPositions hold
// the slot's latest event (equal for a hole); a slot in a stroke that gets no
// sample in a frame raises that event again. With the card's InputEnabled
// off, or the pointer held by a full-screen ad (the facade's input
// captured), nothing is sampled: every stroke in progress ends at once, and a
// finger or button held meanwhile draws nothing until it is lifted (lifts
// are followed while input is off). A press off the UI while input is off
// raises OnPressWhileOff first; when a handler turns input back on, the
// frame is polled as usual, the press starting a stroke. Nothing is drawn
// here.
#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/handler_list.h"

class ScratchCard;

namespace pel {
class Input;
class PointerSamples;
struct Touch;
}  // namespace pel

class ScratchCardInput {
 public:
  using ScratchHandler = pel::HandlerList<glm::vec2(glm::vec2)>;
  using ScratchStartHandler = pel::HandlerList<void()>;
  using ScratchLineHandler = pel::HandlerList<void(glm::vec2, glm::vec2)>;
  using ScratchHoleHandler = pel::HandlerList<void(glm::vec2)>;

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
  // A press (touch begin, mouse down) off the UI while input is off; a
  // handler that turns input back on gets the press taken as usual.
  ScratchStartHandler OnPressWhileOff;

  ScratchCard* scratchCard;
  std::array<glm::vec2, MaxTouchCount> eraseStartPositions{};  // line start, or the hole
  std::array<glm::vec2, MaxTouchCount> eraseEndPositions{};    // latest sample
  glm::vec2 erasePosition{0.0f};
  std::array<bool, MaxTouchCount> isScratching{};
  std::array<bool, MaxTouchCount> isStartPosition{};  // the next sample starts a stroke
  bool isWebgl = false;

 private:
  // One event: a hole when start and end are equal, else a line.
  struct Segment {
    glm::vec2 start, end;
  };
  // Forgets the slot's stroke: its next sample starts a new one.
  void ResetStroke(int slot);
  void UpdateTouch(int slot, const pel::Touch& touch, bool blocked);
  void UpdateMouse(const pel::Input& in, bool blocked);
  // With input off: every stroke in progress ends where it was, and each
  // finger (or the mouse button) still down is noted, so that it draws
  // nothing more until it is lifted; a lift meanwhile clears the note.
  void EndStrokesWhileOff(const pel::Input& in);
  // A touch began or the mouse button went down this frame.
  bool pressedNow(const pel::Input& in) const;
  // Maps a touch's begin position and keeps it as its stroke's first sample.
  void PendStart(int slot, glm::vec2 screenPosition);
  // Adds the kept begin position, if any, as the stroke's first sample.
  void StartPendingStroke(int slot);
  // Adds a stroke's last moves, if it has a stroke, and ends it once they are
  // raised.
  void EndStroke(int slot, const pel::PointerSamples& lastMoves);
  // The stroke rule for one surface position.
  void AddSample(int slot, glm::vec2 sample);
  void Raise(const Segment& segment);

  // The events of the slot's samples in the current frame.
  std::array<std::vector<Segment>, MaxTouchCount> frameSegments_;
  std::array<bool, MaxTouchCount> sampledThisFrame_{};
  // A touch's begin position (surface), kept until it moves or stays.
  std::array<glm::vec2, MaxTouchCount> pendingStarts_{};
  std::array<bool, MaxTouchCount> hasPendingStart_{};
  // The stroke ends once this frame's events are raised.
  std::array<bool, MaxTouchCount> endsAfterScratch_{};
  // Down while input was off and not lifted since.
  std::array<bool, MaxTouchCount> heldThroughOff_{};
};
