// obj_paintable: the mask painter. Reveals `background` through a mask
// painted with `BrushShape` (MaskPainter gives the stroke and its files),
// over an 800 x 800 working texture whose 8-unit sprite is scaled by
// h * 0.5 / m_divPrm to the picture's height h: the mask camera sees the
// centred square of side h, so a picture wider than tall is revealed only
// there. The mask file is the persistent data folder + BASE_paintdataDirPath
// + maskName + ".png" (the folders are made at the first start). A press
// over the UI paints nothing (its release still saves). "Brush", "lastSave"
// and "cover" each draw with a copy of "Material/editMaterial". A failed
// save is tried again at every release.
//
// Buttons: onhideUIBtn / onhideUIBtn2 hide and show m_uiPanel;
// onhideImgBtn shows m_hideImgBtn2 instead of m_hideImgBtn and the black
// cover look, onhideImgBtn2 the reverse. checkFillPercent does nothing here:
// UI_percent reads "0%" only after resetBoom.
#pragma once

#include "painter/mask_painter.h"

class obj_paintable : public pel::MaskPainter {
 public:
  static inline const std::string BASE_paintdataPath = "/paintdata_uut";
  static inline const std::string BASE_paintdataDirPath = "/paintdata_uut/mask/";

  std::shared_ptr<pel::Sprite> coverImageBlack;
  std::shared_ptr<pel::Sprite> m_sprite;
  float m_divPrm = 4.0f;
  pel::Object* m_uiPanel = nullptr;
  pel::Object* m_hideImgBtn = nullptr;
  pel::Object* m_hideImgBtn2 = nullptr;

  obj_paintable() : pel::MaskPainter(0.6f) {}

  void onhideUIBtn();
  void onhideUIBtn2();
  void onhideImgBtn();
  void onhideImgBtn2();

  std::string maskFilePath() const override;
  static void describe(pel::TypeBuilder<obj_paintable>& t);

 protected:
  std::shared_ptr<pel::Sprite>& maskSprite() override { return m_sprite; }
  void chooseTextureSize(float width, float height) override;
  float maskSpriteScale(float height) const override { return height * 0.5f / m_divPrm; }
  bool prepareMaskFolders() override;
  std::shared_ptr<pel::Material> editMaterial() const override;
  bool skipsPointerOverUi() const override { return true; }
  bool keepsTryingToSave() const override { return true; }

 private:
  void setCoverImageBlack(std::shared_ptr<pel::Sprite> sprite) { coverImageBlack = std::move(sprite); }
  void showCover(const std::shared_ptr<pel::Sprite>& look);
};
