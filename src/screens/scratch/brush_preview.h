// BrushPreview: while the brush-size slider moves, a preview of one stamp at
// its new size sits over the middle of the card, so the player sees the size
// on the picture before scratching.
//
// Every frame tick compares Slider's value with the one before: on a change
// Preview (a UI image on an overlay canvas) shows the brush picture of Card's
// brush material, sized to the stamp's size on the screen (brush picture
// size times BrushScale, in the card's on-screen scale) and centred on the
// card; kShowSeconds after the last change it hides again. It never takes
// input (its image is no raycast target). Missing references are an error
// line at screen open and no preview.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

class ScratchCard;

namespace pel {

class BrushPreview : public Component {
 public:
  static constexpr float kShowSeconds = 0.8f;

  ScratchCard* Card = nullptr;
  Slider* BrushSlider = nullptr;
  Image* Preview = nullptr;

  static void describe(TypeBuilder<BrushPreview>& t);

  void onScreenOpen() override;
  void onFrame() override;

 private:
  void place();

  float lastValue_ = 0.0f;
  float shownFor_ = -1.0f;
  bool ready_ = false;
};

}  // namespace pel
