// CanvasControl: fits a screen's UI canvas to the device's aspect ratio.
//
// On the object with the Canvas and its CanvasScaler. Runs the same routine
// when created, again when its screen opens, and on every frame tick in which
// the screen size differs from the one it last fitted (a rotation or a window
// resize): with the screen w x h pixels, m_testText (when set) reads
// "w : h"; when w / h (in floating point) is greater than 0.5625 (wider than
// 9:16) the scaler's matchWidthOrHeight becomes 1 (match the height) and the
// text reads "w : h ipad". Otherwise the scaler has the layout's value (the
// one it had when the component was created). Without a CanvasScaler on the
// object it is an error line and only the text is set.
#pragma once

#include <optional>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/text.h"

class CanvasControl : public pel::Component {
 public:
  pel::Text* m_testText = nullptr;

  static void describe(pel::TypeBuilder<CanvasControl>& t);

  void onCreated() override;
  void onScreenOpen() override;
  void onFrame() override;

 private:
  void fit();

  std::optional<float> layoutMatch_;
  int fittedWidth_ = 0;
  int fittedHeight_ = 0;
};
