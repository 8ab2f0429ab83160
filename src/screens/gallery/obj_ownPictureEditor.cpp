/*
 * Turns a waiting import into line art that the player frames and tunes, then stores it as a card.
 * onScreenOpen checks and shrinks the picture and builds filter_, on which the rest depends: while
 * it is null, drags and accepting do nothing and redraw draws nothing. Drag, zoom and detail each
 * change frame_ or detail_ and then call redraw. Accepting and cancelling both leave the screen,
 * and closing_ lets only the first of them through.
 */
#include "screens/gallery/obj_ownPictureEditor.h"

#include <algorithm>

#include "panels/obj_msgPanel.h"
#include "pictures/card_maker.h"
#include "pictures/line_art_filter.h"
#include "pictures/own_pictures.h"
#include "pictures/pending_import.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/readable_texture.h"
#include "platform/render/render_target.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "state/util_SaveData.h"

namespace {

// The picture made small enough for any GPU: each side at most maxSide, by
// averaging blocks of whole pixels.
void fitSides(pel::own::Import& picture, int maxSide) {
  // Division rounded up, so the longer side ends within maxSide: 5000 x 3000 with 4096 gives 9095
  // / 4096 = 2 and a picture of 2500 x 1500. A picture that already fits gives 1 and stays
  // untouched.
  const int factor = (std::max(picture.width, picture.height) + maxSide - 1) / maxSide;
  if (factor <= 1) return;
  // Whole blocks only: a remainder at the right or bottom edge is dropped, so a width of 5001 with
  // factor 2 becomes 2500.
  const int w = picture.width / factor, h = picture.height / factor;
  std::vector<std::uint8_t> small(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        unsigned sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx)
            sum += picture.rgba[((std::size_t(y) * factor + dy) * picture.width + std::size_t(x) * factor + dx) * 4 + c];
        small[(std::size_t(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum / unsigned(factor * factor));
      }
  picture.rgba = std::move(small);
  picture.width = w;
  picture.height = h;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares LineArtFilter, and
// the unique_ptr needs the full type to delete it.
obj_ownPictureEditor::obj_ownPictureEditor() = default;
obj_ownPictureEditor::~obj_ownPictureEditor() = default;

void obj_ownPictureEditor::describe(pel::TypeBuilder<obj_ownPictureEditor>& t) {
  t.field("m_preview", &obj_ownPictureEditor::m_preview)
      .field("m_detailSlider", &obj_ownPictureEditor::m_detailSlider)
      .field("m_msgPanel", &obj_ownPictureEditor::m_msgPanel)
      .op("onAccept", &obj_ownPictureEditor::onAccept)
      .op("onCancel", &obj_ownPictureEditor::onCancel)
      .op("onZoomIn", &obj_ownPictureEditor::onZoomIn)
      .op("onZoomOut", &obj_ownPictureEditor::onZoomOut)
      .op("onMessageClosed", &obj_ownPictureEditor::onMessageClosed)
      .op("OnDetail", &obj_ownPictureEditor::OnDetail);
}

void obj_ownPictureEditor::onScreenOpen() {
  std::optional<pel::own::Import> picture = pel::own::takeImport();
  if (!picture) return onCancel();
  if (!picture->refusal.empty()) return tell(picture->refusal.c_str());
  if (static_cast<int>(pel::own::list().size()) >= pel::own::kMaxPictures) return tell(pel::own::kFullText);
  // fitSides indexes rgba by width and height without checks of its own, so the buffer must hold
  // exactly four bytes for each pixel before it runs.
  if (picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() != std::size_t(picture->width) * picture->height * 4)
    return tell("This picture cannot be used.");
  fitSides(*picture, kMaxSide);
  auto texture = pel::ReadableTexture::fromRgba8(picture->width, picture->height, std::move(picture->rgba),
                                                 pel::FilterMode::Bilinear, pel::WrapMode::Clamp, false);
  filter_ = std::make_unique<pel::LineArtFilter>(texture);
  if (!filter_->valid()) {
    // Reset before tell, which hides the preview only when there is no filter; the other methods
    // also take a null filter_ as having no picture.
    filter_.reset();
    return tell("This picture cannot be used.");
  }
  if (m_detailSlider) {
    // Set without notifying, since detail_ already starts at the same value and redraw below makes
    // the first cover.
    m_detailSlider->setValueWithoutNotify(kDefaultDetail);
    // The listener holds the component's id, not a pointer, and looks the editor up at each
    // change, so a call after the editor is gone finds nothing and does nothing.
    m_detailSlider->addListener([self = id()](float value) {
      if (auto* editor = dynamic_cast<obj_ownPictureEditor*>(pel::componentById(self))) editor->OnDetail(value);
    });
  }
  redraw();
  // The sprite is made once from the filter's cover; later changes go through redraw and do not
  // set it again.
  if (m_preview) m_preview->sprite = pel::Sprite::create(filter_->cover());
  else pel::log::error("obj_ownPictureEditor: m_preview is not set");
}

void obj_ownPictureEditor::onFrame() {
  if (pel::input().keyDown(pel::Key::Escape)) onCancel();
}

void obj_ownPictureEditor::redraw() {
  if (filter_) filter_->render(detail_, frame_);
  // The clamped framing is stored back, so the next drag or zoom starts from a frame limited to
  // the picture's size.
  if (filter_) frame_ = pel::clamped(frame_, filter_->picture()->width(), filter_->picture()->height());
}

void obj_ownPictureEditor::onPointerDown(const pel::PointerEvent& event) { lastPointer_ = event.position; }

void obj_ownPictureEditor::onDrag(const pel::PointerEvent& event) {
  if (!filter_ || !m_preview) return;
  auto* rect = m_preview->object().getComponent<pel::RectTransform>();
  const pel::Rect shown = rect ? rect->screenRect(rect->eventCamera()) : pel::Rect{};
  // A preview without area would make the division below a division by zero.
  if (shown.width <= 0.0f || shown.height <= 0.0f) return;
  const glm::vec2 moved = event.position - lastPointer_;
  lastPointer_ = event.position;
  // The finger's step since the last event becomes a fraction of the preview's size: 54 pixels on
  // a preview 540 wide is 0.1, whatever the screen's resolution.
  frame_ = pel::dragged(frame_, moved / glm::vec2(shown.width, shown.height), filter_->picture()->width(),
                        filter_->picture()->height());
  redraw();
}

void obj_ownPictureEditor::onZoomIn() {
  // Steps multiply: 1, 1.25, 1.5625 and so on up to kMaxZoom. onZoomOut divides by the same step
  // and stops at 1, so 1.1 / 1.25 = 0.88 becomes 1.
  frame_.zoom = std::min(frame_.zoom * kZoomStep, pel::CoverFrame::kMaxZoom);
  redraw();
}

void obj_ownPictureEditor::onZoomOut() {
  frame_.zoom = std::max(frame_.zoom / kZoomStep, 1.0f);
  redraw();
}

void obj_ownPictureEditor::OnDetail(float detail) {
  detail_ = std::clamp(detail, 0.0f, 1.0f);
  redraw();
}

void obj_ownPictureEditor::onAccept() {
  // The screen stays up until the requested scene loads, so closing_ keeps a second tap from
  // adding the same card twice.
  if (!filter_ || closing_) return;
  std::int32_t id = 0;
  switch (pel::own::addCard(*filter_, id)) {
    case pel::own::AddResult::Added:
      // Set only on success. After a refusal it stays false, so that closing the message can still
      // lead back to the gallery through onCancel.
      closing_ = true;
      util_SaveData::g_selectItemID = id;
      pel::Engine::current().loadScene("S_fingerEdit");
      return;
    case pel::own::AddResult::Full: return tell(pel::own::kFullText);
    case pel::own::AddResult::StorageFailed: return tell(pel::own::kStorageText);
  }
}

void obj_ownPictureEditor::onCancel() {
  // Also stops the back key from replacing the scratch screen that onAccept has just asked for.
  if (closing_) return;
  closing_ = true;
  pel::Engine::current().loadScene("S_Main");
}

void obj_ownPictureEditor::onMessageClosed() { onCancel(); }

void obj_ownPictureEditor::tell(const char* message) {
  // Without a picture there is nothing to preview.
  if (m_preview && !filter_) m_preview->object().setActive(false);
  if (m_msgPanel) m_msgPanel->openPanl(message);
  else pel::log::error(std::string("obj_ownPictureEditor: no message panel for: ") + message);
}
