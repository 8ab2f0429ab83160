// MaskPainter: the stroke machinery obj_paintable and paintable share. A
// picture (`background`) is seen through a sprite mask that the user paints
// with the brush while the pointer (the first touch, else the mouse) is held
// over it; where nothing is painted the cover shows. A frame's stamps reach
// the mask at the end of that frame; on release the mask is saved to the
// variant's mask file (maskFilePath) and shown from there.
//
// The screen-open hook builds the painter's objects from the mask file; with
// none, an empty one is written first and "created " + maskName goes to the
// debug log. Failures never crash and never lose a stroke: a mask file that
// cannot be used counts as an empty mask (one error line); a folder or file
// that cannot be written is an error line and the painter goes on in memory.
// Every save replaces the file through a temporary file and a rename.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/geometry.h"
#include "platform/render/readable_texture.h"
#include "platform/render/render_target.h"
#include "platform/render/resource_fields.h"
#include "platform/render/sprite.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/slider.h"

namespace pel {
class Material;
class Object;
class SpriteMask;

class MaskPainter : public pel::Component {
 public:
  // Layout settings.
  std::shared_ptr<pel::Sprite> BrushShape;
  std::shared_ptr<pel::Sprite> coverImage;
  pel::Object* background = nullptr;
  pel::Object* UI_percent = nullptr;
  float BrushSize;
  std::string maskName = "MaskSprite";

  // Built by the component.
  pel::Object* camera4mask = nullptr;
  pel::Object* GroupMask = nullptr;
  pel::Object* GMspritemasker = nullptr;
  pel::Object* Brush = nullptr;
  pel::Object* lastSave = nullptr;
  pel::Object* cover = nullptr;
  pel::Object* boom = nullptr;
  std::shared_ptr<pel::RenderTarget> maskTarget;
  std::shared_ptr<pel::ReadableTexture> workTexture;
  pel::Rect rect;
  bool updating = false;
  std::array<int, 2> boomSize{800, 800};
  glm::vec3 backgroundBoundsSize{0.0f};

  // Destroys the stamps, replaces workTexture by an empty one of boomSize and
  // shows it as the mask; UI_percent reads "0%". "lastSave" and the mask file
  // keep the last saved mask.
  void resetBoom();
  // The next stamps use `sprite`; "Brush" shows it.
  void changeBrush(std::shared_ptr<pel::Sprite> sprite);
  // The next stamps are the slider's value times the brush sprite's size.
  void changeBrushSize(pel::Slider* slider);
  // Counts the painted pixels of workTexture into UI_percent (the earlier
  // painter); nothing here.
  virtual void checkFillPercent() {}

  // The mask file's full path.
  virtual std::string maskFilePath() const = 0;
  // Whether start-up has built the objects.
  bool isStarted() const { return boom != nullptr; }

 protected:
  explicit MaskPainter(float brushSize) : BrushSize(brushSize) {}
  template <class T>
  static void describeShared(pel::TypeBuilder<T>& t) {
    t.property("BrushShape", &MaskPainter::setBrushShape)
        .property("coverImage", &MaskPainter::setCoverImage)
        .field("background", &MaskPainter::background)
        .field("UI_percent", &MaskPainter::UI_percent)
        .field("BrushSize", &MaskPainter::BrushSize)
        .field("maskName", &MaskPainter::maskName)
        .op("resetBoom", &MaskPainter::resetBoom)
        .op("changeBrush", &MaskPainter::changeBrush)
        .op("changeBrushSize", &MaskPainter::changeBrushSize);
  }

  void onScreenOpen() override;
  void onFrame() override;
  void onDestroyed() override;

  // The variant's mask sprite field (m_sprite or sprite).
  virtual std::shared_ptr<pel::Sprite>& maskSprite() = 0;
  // Sets boomSize from the picture's size in world units.
  virtual void chooseTextureSize(float width, float height) = 0;
  // The local scale of "lastSave" and "Sprite Masker" for a picture h units high.
  virtual float maskSpriteScale(float height) const = 0;
  // Makes what the mask file needs (folders); false after an error line.
  virtual bool prepareMaskFolders() { return true; }
  // The edit material the objects copy, or null to draw with the default.
  virtual std::shared_ptr<pel::Material> editMaterial() const { return nullptr; }
  // Whether a press over the UI is ignored.
  virtual bool skipsPointerOverUi() const = 0;
  // Whether a failed save is tried again at the next release (else saving
  // stops after the first failure's error line).
  virtual bool keepsTryingToSave() const = 0;

  pel::Task initialize();
  void main();
  // Reads the mask file into workTexture (or keeps workTexture when the file
  // cannot be used or the last save failed) and makes maskSprite() from it.
  void refreshTexture();
  // Writes workTexture over the mask file; false after an error line.
  bool saveOnDisk();
  pel::Task painting();
  pel::Task updateSprite();

 private:
  void setBrushShape(std::shared_ptr<pel::Sprite> sprite) { BrushShape = std::move(sprite); }
  void setCoverImage(std::shared_ptr<pel::Sprite> sprite) { coverImage = std::move(sprite); }
  pel::Object* makeRoot(const std::string& name);
  pel::SpriteMask* spriteMask() const;
  void stampAt(const glm::vec2& screenPoint);
  void release();
  void destroyStamps();
  std::shared_ptr<pel::Sprite> spriteOfWorkTexture() const;

  bool lastSaveFailed_ = false;
  bool savingStopped_ = false;
};

}  // namespace pel
