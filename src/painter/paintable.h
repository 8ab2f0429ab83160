// paintable: the earlier mask painter (MaskPainter). Its mask spans the whole
// picture at the picture's aspect; the mask file is the application data
// folder + "/finger scratch/images/mask/" + maskName + ".png" (no folder is
// made for it); strokes run over UI elements too; the objects draw with the
// default sprite material. checkFillPercent shows the painted share of the
// mask as a whole percentage in UI_percent, at start-up and after every frame
// that painted. A mask file that cannot be written is one error line, and the
// painter paints on without saving.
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
