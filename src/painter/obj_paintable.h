// obj_paintable: the mask painter (MaskPainter) of the painter screen. Its
// 800 x 800 mask covers the centred square of the picture; the mask file is
// the persistent data folder + BASE_paintdataDirPath + maskName + ".png" (the
// folders are made at the first start); a press over the UI paints nothing;
// the objects draw with copies of "Material/editMaterial"; a failed save is
// tried again at every release. Its buttons hide and show m_uiPanel
// (onhideUIBtn, onhideUIBtn2) and switch between the picture and the black
// cover (onhideImgBtn, onhideImgBtn2).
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
