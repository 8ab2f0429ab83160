// paintable: the earlier mask painter. As MaskPainter, with a working texture
// of the picture's aspect, floor(aspectRatio * 200) x 200, whose sprite
// (scaled by h * 0.5) spans the whole picture; the mask file lies in the
// application data folder + "/finger scratch/images/mask/" + maskName +
// ".png", and no folder is made for it. The stroke runs whenever the
// pointer is held, over UI elements too. No edit material: the objects draw
// with the default sprite material.
//
// checkFillPercent counts the working texture's pixels whose alpha is not 0
// and shows count * 100 / pixels (whole numbers, truncated) + "%" in
// UI_percent; it runs once at start-up and after every end-of-frame copy.
// Where the mask file cannot be made or written (an install folder that is
// read-only), one error line and the painter paints on without saving.
#pragma once

#include "painter/mask_painter.h"

class paintable : public pel::MaskPainter {
 public:
  std::shared_ptr<pel::Sprite> sprite;
  float aspectRatio = 1.0f;

  paintable() : pel::MaskPainter(2.0f) {}

  void checkFillPercent() override;
  std::string maskFilePath() const override;
  static void describe(pel::TypeBuilder<paintable>& t);

 protected:
  std::shared_ptr<pel::Sprite>& maskSprite() override { return sprite; }
  void chooseTextureSize(float width, float height) override;
  float maskSpriteScale(float height) const override { return height * 0.5f; }
  bool skipsPointerOverUi() const override { return false; }
  bool keepsTryingToSave() const override { return false; }
};
