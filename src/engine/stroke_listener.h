// StrokeListener: hears a ScratchCard's stroke events (the frame start of each
// stroke, its holes and lines in surface pixels), after the card has drawn
// them, for components beside the card (undo, sound, recording).
//
// The card makes a new input tracker whenever it initialises, so follow()
// must be called before the events are needed (every frame tick does): it
// moves the handlers to the card's current tracker. Destroying the listener,
// or following another card or none, removes them. Callbacks left empty are
// not registered.
#pragma once

#include <functional>

#include <glm/vec2.hpp>

class ScratchCard;
class ScratchCardInput;

namespace pel {

class StrokeListener {
 public:
  std::function<void()> onStrokeFrame;
  std::function<void(glm::vec2)> onHole;
  std::function<void(glm::vec2, glm::vec2)> onLine;
  // A press on the card while its input is off (before anything is drawn).
  std::function<void()> onPressWhileOff;

  StrokeListener() = default;
  ~StrokeListener() { unhook(); }
  StrokeListener(const StrokeListener&) = delete;
  StrokeListener& operator=(const StrokeListener&) = delete;

  void follow(ScratchCard* card);
  void unhook();

 private:
  ScratchCard* card_ = nullptr;
  ScratchCardInput* input_ = nullptr;
  int startToken_ = 0, holeToken_ = 0, lineToken_ = 0, pressToken_ = 0;
};

}  // namespace pel
