// obj_ownPictureEditor: controller of the card maker "S_ownPicture", where a
// picture the player brought in (pictures/pending_import.h) becomes a card.
//
// On the preview image m_preview, which shows the cover as it will be
// (pictures/line_art_filter.h, redrawn at every change). When the screen
// opens it takes the waiting import: without one it goes back to the
// gallery; one the app refused, or a full set of own pictures, shows its
// message on m_msgPanel (whose close button calls onMessageClosed: back to
// the gallery). A picture with a side over kMaxSide is made smaller first.
//
// A drag on the preview shifts the framing with the finger; onZoomIn /
// onZoomOut (buttons) zoom by kZoomStep; m_detailSlider (0..1, starting at
// kDefaultDetail) sets how much of the picture becomes lines. onAccept adds
// the card (pictures/card_maker.h) and opens it on the scratch screen; a
// full set or a storage failure shows its message instead, and nothing is
// added. onCancel (and the back key) goes back to the gallery.
#pragma once

#include <memory>

#include "pictures/cover_crop.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/pointer_events.h"

namespace pel {
class Image;
class LineArtFilter;
class Slider;
}  // namespace pel
class obj_msgPanel;

class obj_ownPictureEditor : public pel::Component, public pel::PointerDownHandler, public pel::DragHandler {
 public:
  static constexpr float kDefaultDetail = 0.5f;
  static constexpr float kZoomStep = 1.25f;
  static constexpr int kMaxSide = 4096;

  pel::Image* m_preview = nullptr;
  pel::Slider* m_detailSlider = nullptr;
  obj_msgPanel* m_msgPanel = nullptr;

  obj_ownPictureEditor();
  ~obj_ownPictureEditor() override;
  static void describe(pel::TypeBuilder<obj_ownPictureEditor>& t);

  void onScreenOpen() override;
  void onFrame() override;
  void onPointerDown(const pel::PointerEvent& event) override;
  void onDrag(const pel::PointerEvent& event) override;

  void onAccept();
  void onCancel();
  void onZoomIn();
  void onZoomOut();
  void onMessageClosed();
  void OnDetail(float detail);

  // The framing and detail now, and the filter (null until a picture is in), for tests.
  const pel::CoverFrame& frame() const { return frame_; }
  float detail() const { return detail_; }
  const pel::LineArtFilter* filter() const { return filter_.get(); }

 private:
  void redraw();
  void tell(const char* message);

  std::unique_ptr<pel::LineArtFilter> filter_;
  pel::CoverFrame frame_;
  float detail_ = kDefaultDetail;
  glm::vec2 lastPointer_{0.0f};
  bool closing_ = false;
};
