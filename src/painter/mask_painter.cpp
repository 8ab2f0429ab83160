/*
 * Lets the player paint a mask that decides where the picture shows, and keeps that mask in a PNG
 * file. While the pointer is held, brush stamps gather under "Boom"; a second camera renders them
 * over the last saved mask into maskTarget, and at the end of the frame those pixels are copied to
 * workTexture and shown through the sprite mask. On release the mask is saved, reloaded into
 * "lastSave", and the stamps are removed. initialize() has to size the textures before main()
 * builds the objects all this works on.
 */
#include "painter/mask_painter.h"

#include <cstdint>
#include <vector>

#include "painter/painter_log.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/png.h"
#include "platform/render/png_codec.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/transform.h"
#include "platform/storage/files.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace pel {

namespace {

constexpr float kStampLayerZ = -2.0f;
const glm::vec2 kCentre{0.5f, 0.5f};

// `present` is also true in the frame the pointer goes up, so that onFrame() still sees the
// release. An id of -1 is the mouse.
struct Pointer {
  bool present = false;
  int id = -1;
  glm::vec2 position{0.0f};
  bool held = false;
  bool released = false;
};

// The first touch, or the mouse when no finger is down.
Pointer readPointer() {
  const pel::Input& in = pel::input();
  if (in.touchCount() > 0) {
    const pel::Touch& t = in.touch(0);
    // A cancelled touch counts as a release, so an interrupted stroke is still saved and its
    // stamps cleared.
    const bool ended = t.phase == pel::TouchPhase::Ended || t.phase == pel::TouchPhase::Canceled;
    return {true, t.fingerId, t.position, !ended, ended};
  }
  const bool held = in.mouseButton(0), up = in.mouseButtonUp(0);
  return {held || up, -1, in.mousePosition(), held, up};
}

void setText(pel::Object* holder, const std::string& text) {
  if (!holder) return;
  if (auto* t = holder->getComponent<pel::Text>()) t->text = text;
}

}  // namespace

pel::Object* MaskPainter::makeRoot(const std::string& name) {
  return object().scene()->addRoot(std::make_unique<pel::Object>(name));
}

pel::SpriteMask* MaskPainter::spriteMask() const {
  return GMspritemasker ? GMspritemasker->getComponent<pel::SpriteMask>() : nullptr;
}

std::shared_ptr<pel::Sprite> MaskPainter::spriteOfWorkTexture() const {
  return pel::Sprite::create(workTexture, rect, kCentre);
}

void MaskPainter::onScreenOpen() { startTask(initialize()); }

void MaskPainter::onDestroyed() {
  // maskTarget is made in main(), so it is still null when initialize() stopped for want of a
  // picture.
  if (maskTarget) maskTarget->release();
}

// Leads to main() by two ways. With a mask file present, main() loads it at once; its content is
// checked later, in refreshTexture(). Without one, an empty file is created, awaited frame by
// frame and then replaced by a PNG of the new workTexture, so that main() finds something it can
// decode. A failure to save does not keep main() from running.
pel::Task MaskPainter::initialize() {
  pel::SpriteRenderer* picture = background ? background->getComponent<pel::SpriteRenderer>() : nullptr;
  if (!picture || !picture->sprite() || !object().scene()) {
    pel::log::error(painter_log::kNoBackground, maskName);
    co_return;
  }
  const std::shared_ptr<pel::Texture>& texture = picture->sprite()->texture();
  const glm::vec3 scale = background->transform().localScale;
  // Size in world units: a texture 400 pixels wide at scale 1.5 gives 400 * 0.01 * 1.5 = 6.
  const float w = static_cast<float>(texture->width()) * 0.01f * scale.x;
  const float h = static_cast<float>(texture->height()) * 0.01f * scale.y;
  backgroundBoundsSize = {w, h, 0.0f};
  chooseTextureSize(w, h);
  workTexture = pel::ReadableTexture::create(boomSize[0], boomSize[1], pel::TextureFormat::RGBAHalf);
  rect = {0, 0, static_cast<float>(workTexture->width()), static_cast<float>(workTexture->height())};

  const std::string path = maskFilePath();
  if (pel::files::fileExists(path)) {
    main();
    co_return;
  }
  if (prepareMaskFolders() && pel::files::writeBytes(path, {})) {
    do {
      co_await pel::NextFrame{};
    } while (!pel::files::fileExists(path));
    if (saveOnDisk()) pel::log::info("created " + maskName);
  } else {
    pel::log::error(painter_log::kMaskFileNotCreated, path);
    // Makes refreshTexture() in main() keep the new workTexture instead of trying to read a file
    // that could not be created.
    lastSaveFailed_ = true;
    if (!keepsTryingToSave()) savingStopped_ = true;
  }
  main();
}

void MaskPainter::main() {
  // Taken before the picture is moved under "Group Mask"; the cover, mask camera, hit box and
  // sprite mask are all placed from these values so that they line up with it.
  const glm::vec3 picturePosition = background->transform().position();
  const glm::quat pictureRotation = background->transform().rotation();
  const float h = backgroundBoundsSize.y;
  const float maskScale = maskSpriteScale(h);

  boom = makeRoot("Boom");

  cover = makeRoot("cover");
  cover->transform().localPosition = picturePosition;
  cover->transform().localRotation = pictureRotation;
  cover->transform().localScale = background->transform().localScale;
  cover->addComponent<pel::SpriteRenderer>()->setSprite(coverImage);

  GroupMask = makeRoot("Group Mask");
  GroupMask->addComponent<pel::SortingGroup>()->sortingOrder = 1;
  background->setParent(GroupMask);
  auto* picture = background->getComponent<pel::SpriteRenderer>();
  picture->maskInteraction = pel::SpriteMaskInteraction::VisibleInsideMask;
  picture->sortingOrder = 1;

  Brush = makeRoot("Brush");
  // This object is the template whose sprite, material, colour and sorting order stampAt() copies;
  // it is parked to the side and is no stamp itself.
  Brush->transform().localPosition = {30.0f, 0.0f, kStampLayerZ};
  Brush->transform().localScale = glm::vec3(BrushSize);
  Brush->addComponent<pel::SpriteRenderer>()->setSprite(BrushShape);

  maskTarget = pel::RenderTarget::create(boomSize[0], boomSize[1]);

  camera4mask = makeRoot("Camera4Mask");
  camera4mask->transform().localPosition = picturePosition;
  camera4mask->transform().localRotation = pictureRotation;
  auto* camera = camera4mask->addComponent<pel::Camera>();
  camera->targetTexture = maskTarget;
  camera->clearFlags = pel::CameraClearFlags::SolidColor;
  camera->orthographic = true;
  // Half the picture's height, so the view spans it from top to bottom: a height of 6 gives 3.
  camera->orthographicSize = h * 0.5f;
  // Negative distances put the visible slab behind the camera's own position. The camera stands at
  // the picture, so the picture and the cover, at distance 0, stay out of the mask.
  camera->nearClipPlane = -2.0f;
  camera->farClipPlane = -1.0f;

  // Has to come before the first use of maskSprite() below, since it creates that sprite.
  refreshTexture();

  // Must stay the first child of "Boom", because destroyStamps() spares index 0 only. It puts the
  // saved mask in front of the mask camera: painting() overwrites the whole workTexture with the
  // camera's image, so without it earlier strokes would vanish as soon as a new one began.
  lastSave = boom->addChild(std::make_unique<pel::Object>("lastSave"));
  lastSave->transform().localScale = {maskScale, maskScale, 0.0f};
  lastSave->addComponent<pel::SpriteRenderer>()->setSprite(maskSprite());
  checkFillPercent();

  boom->transform().localPosition = {picturePosition.x, picturePosition.y, kStampLayerZ};
  boom->transform().localRotation = pictureRotation;
  // Gives the ray in stampAt() a surface the size of the picture to hit; a ray that hits nothing
  // leaves no stamp.
  boom->addComponent<pel::BoxCollider2D>()->size = {backgroundBoundsSize.x, h};

  GMspritemasker = GroupMask->addChild(std::make_unique<pel::Object>("Sprite Masker"));
  GMspritemasker->transform().localPosition = picturePosition;
  GMspritemasker->transform().localRotation = pictureRotation;
  GMspritemasker->transform().localScale = {maskScale, maskScale, 0.0f};
  auto* mask = GMspritemasker->addComponent<pel::SpriteMask>();
  mask->setSprite(maskSprite());
  mask->isCustomRangeActive = true;
  mask->frontSortingOrder = 1;

  // Each of the three gets its own copy, so changing one's material leaves the others alone.
  // Stamps are handed the one on "Brush".
  if (std::shared_ptr<pel::Material> edit = editMaterial()) {
    for (pel::Object* o : {Brush, lastSave, cover}) o->getComponent<pel::SpriteRenderer>()->setMaterial(edit->copy());
  }
}

// Brings workTexture in line with the file, then rebuilds the saved-mask sprite from it. After a
// failed save or an unreadable file workTexture keeps its pixels; a file that is empty, no PNG or
// of another size gives a blank mask instead.
void MaskPainter::refreshTexture() {
  if (!workTexture) return;
  const std::string path = maskFilePath();
  std::vector<std::uint8_t> bytes, rgba;
  int width = 0, height = 0;
  if (lastSaveFailed_) {
    // The file (if any) is older than what is painted: keep the painting.
  } else if (!pel::files::readBytes(path, bytes)) {
    pel::log::error(painter_log::kMaskFileUnreadable, path);
  } else if (bytes.empty() || !pel::png::decodeRgba8(bytes, rgba, width, height)) {
    pel::log::error(painter_log::kMaskFileNotAMask, path + " is empty or not a PNG");
    // Four bytes a pixel: a 256 x 128 mask takes 131072 zeros.
    workTexture->setRgba8(std::vector<std::uint8_t>(rect.width * rect.height * 4, 0));
  } else if (width != workTexture->width() || height != workTexture->height()) {
    pel::log::error(painter_log::kMaskFileNotAMask, path + " is " + std::to_string(width) + " x " +
                                                         std::to_string(height) + ", not " +
                                                         std::to_string(workTexture->width()) + " x " +
                                                         std::to_string(workTexture->height()));
    workTexture->setRgba8(std::vector<std::uint8_t>(rect.width * rect.height * 4, 0));
  } else {
    workTexture->setRgba8(rgba);
  }
  workTexture->apply();
  // "lastSave" shows a copy: the copy steps of the next stroke write into
  // workTexture, and a reset in the middle of a stroke must find the saved
  // mask there, not the stroke so far.
  auto saved = pel::ReadableTexture::create(workTexture->width(), workTexture->height(), workTexture->format());
  saved->setRgba8(workTexture->rgba8());
  saved->apply();
  maskSprite() = pel::Sprite::create(saved, rect, kCentre);
}

bool MaskPainter::saveOnDisk() {
  // savingStopped_ is set only where lastSaveFailed_ is true, and this early return leaves that
  // flag alone, so refreshTexture() goes on keeping the painting rather than an older file.
  if (savingStopped_) return false;
  const std::string path = maskFilePath();
  const std::vector<std::uint8_t> file = workTexture ? pel::png::encode(*workTexture) : std::vector<std::uint8_t>{};
  // An empty result means there was nothing to encode or encoding failed; it counts as a failed
  // save, and the existing file is not replaced by an empty one.
  lastSaveFailed_ = file.empty() || !pel::files::replaceAtomically(path, file);
  if (lastSaveFailed_) {
    pel::log::error(painter_log::kMaskFileNotWritten,
                    path + (keepsTryingToSave() ? " (the next release tries again)" : " (painting goes on without saving)"));
    if (!keepsTryingToSave()) savingStopped_ = true;
  }
  return !lastSaveFailed_;
}

void MaskPainter::onFrame() {
  if (!isStarted()) return;
  const Pointer p = readPointer();
  if (!p.present) return;
  const bool overUi = skipsPointerOverUi() && pel::input().isPointerOverUI(p.id);
  if (!overUi && p.held) {
    // Starts one updateSprite() loop per stroke, whereas painting() below is started anew in each
    // held frame.
    if (!updating) {
      updating = true;
      startTask(updateSprite());
    }
    // painting() waits for the end of the frame before it copies, so the stamp placed on the next
    // line is already in the image it reads.
    startTask(painting());
    stampAt(p.position);
  }
  // Not subject to the UI test, so a stroke that ends over a control is still finished and saved.
  if (p.released) release();
}

void MaskPainter::stampAt(const glm::vec2& screenPoint) {
  pel::Camera* camera = pel::Camera::main();
  if (!camera) return;
  const pel::Ray ray = camera->screenPointToRay({screenPoint, 0.0f});
  const pel::RaycastHit2D hit =
      pel::physics2d::raycast(glm::vec2(ray.origin), glm::vec2(ray.direction.x, ray.direction.y));
  if (!hit) return;
  // A copy of "Brush" at the hit, upright, under "Boom".
  pel::Object* stamp = boom->addChild(std::make_unique<pel::Object>("Brush(Clone)"));
  pel::Transform& t = stamp->transform();
  // The hit is in world space, but the stamp is a child of "Boom", so it needs the point in that
  // object's own space.
  t.localPosition = boom->transform().inverseTransformPoint({hit.point, kStampLayerZ});
  // Cancels the parent's rotation: with "Boom" turned by 30 degrees the stamp gets -30, which
  // leaves it upright in the world.
  t.localRotation = glm::inverse(boom->transform().rotation());
  t.localScale = glm::vec3(BrushSize);
  const auto* template_ = Brush->getComponent<pel::SpriteRenderer>();
  auto* r = stamp->addComponent<pel::SpriteRenderer>();
  r->setSprite(template_->sprite());
  r->setMaterial(template_->material());
  r->color = template_->color;
  r->sortingOrder = template_->sortingOrder;
}

// The order matters: the stroke is saved, read back and handed to "lastSave" before its stamps go,
// otherwise the mask camera would lose it. If saving failed, refreshTexture() takes the stroke
// from workTexture instead.
void MaskPainter::release() {
  updating = false;
  saveOnDisk();
  refreshTexture();
  lastSave->getComponent<pel::SpriteRenderer>()->setSprite(maskSprite());
  destroyStamps();
}

void MaskPainter::destroyStamps() {
  const auto& children = boom->children();
  for (std::size_t i = 1; i < children.size(); ++i) pel::Engine::current().destroy(children[i].get());
}

pel::Task MaskPainter::painting() {
  co_await pel::EndOfFrame{};
  // Checked after the wait, since onDestroyed() may have released the target in the meantime.
  if (!maskTarget || !maskTarget->valid()) co_return;
  // readPixels() reads from the active target, so maskTarget is made active for the copy and the
  // previous one put back for whoever renders next.
  const std::shared_ptr<pel::RenderTarget> previous = pel::RenderTarget::active();
  pel::RenderTarget::setActive(maskTarget);
  workTexture->readPixels(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                          static_cast<int>(rect.height), 0, 0);
  workTexture->apply();
  pel::RenderTarget::setActive(previous);
  checkFillPercent();
}

pel::Task MaskPainter::updateSprite() {
  while (updating) {
    co_await pel::EndOfFrame{};
    // release() may have cleared the flag during the wait; leaving here ends this loop before a
    // new press starts another.
    if (!updating) co_return;
    if (pel::SpriteMask* mask = spriteMask()) mask->setSprite(spriteOfWorkTexture());
  }
}

// Works in memory only: neither the mask file nor the sprite on "lastSave" is changed here. The
// mask needs a new sprite because workTexture is now a different texture.
void MaskPainter::resetBoom() {
  if (!isStarted()) return;
  destroyStamps();
  workTexture = pel::ReadableTexture::create(boomSize[0], boomSize[1], pel::TextureFormat::RGBAHalf);
  workTexture->apply();
  if (pel::SpriteMask* mask = spriteMask()) mask->setSprite(spriteOfWorkTexture());
  setText(UI_percent, "0%");
}

// Storing the shape first lets a call made before main() take effect when "Brush" is built. Stamps
// already placed keep their old sprite.
void MaskPainter::changeBrush(std::shared_ptr<pel::Sprite> sprite) {
  BrushShape = std::move(sprite);
  pel::Object* brush = object().scene() ? object().scene()->find("Brush") : nullptr;
  if (brush)
    if (auto* r = brush->getComponent<pel::SpriteRenderer>()) r->setSprite(BrushShape);
}

void MaskPainter::changeBrushSize(pel::Slider* slider) {
  if (!slider) return;
  // stampAt() reads BrushSize for each new stamp; those already placed keep their scale.
  BrushSize = slider->value();
  pel::Object* brush = object().scene() ? object().scene()->find("Brush") : nullptr;
  if (brush) brush->transform().localScale = glm::vec3(BrushSize);
}

}  // namespace pel
