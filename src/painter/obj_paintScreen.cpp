/*
 * Gives the painter its pictures and mask name when the component is created, then handles leaving
 * and sharing. Sharing takes two steps: onShare only leaves a callback with the capture, and that
 * callback later opens the share sheet and reports the result.
 */
#include "painter/obj_paintScreen.h"

#include "deployment/deployment.h"
#include "painter/capcamera.h"
#include "painter/mask_painter.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "state/util_SaveData.h"
#include "platform/input/input.h"
#include "platform/runtime/engine.h"
#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "platform/share/share_sheet.h"
#include "share/screenshot_share.h"
#include "share/share_name.h"
#include "share/share_texts.h"

void obj_paintScreen::describe(pel::TypeBuilder<obj_paintScreen>& t) {
  t.field("m_capture", &obj_paintScreen::m_capture)
      .field("m_painter", &obj_paintScreen::m_painter)
      .field("m_otherScreen", &obj_paintScreen::m_otherScreen)
      .field("m_obj_msgPanel", &obj_paintScreen::m_obj_msgPanel)
      .field("m_toast", &obj_paintScreen::m_toast)
      .op("onBack", &obj_paintScreen::onBack)
      .op("onOther", &obj_paintScreen::onOther)
      .op("onShare", &obj_paintScreen::onShare);
}

void obj_paintScreen::onCreated() {
  if (!m_painter) return;
  // One id picks all three names, so picture, cover and strokes belong together: id 7 gives
  // "Surface/color/7", "Surface/7" and "MaskSprite7".
  const std::string id = std::to_string(util_SaveData::g_selectItemID);
  if (m_painter->background)
    if (auto* picture = m_painter->background->getComponent<pel::SpriteRenderer>())
      picture->setSprite(pel::Resources::load<pel::Sprite>("Surface/color/" + id));
  m_painter->coverImage = pel::Resources::load<pel::Sprite>("Surface/" + id);
  // Must be set before the painter starts, because its mask file is found by this name; two items
  // sharing a name would overwrite each other's strokes.
  m_painter->maskName = "MaskSprite" + id;
}

void obj_paintScreen::onBack() { pel::Engine::current().loadScene("S_Main"); }

void obj_paintScreen::onOther() {
  if (!m_otherScreen.empty()) pel::Engine::current().loadScene(m_otherScreen);
}

void obj_paintScreen::onShare() {
  if (!m_capture || m_capture->capture) return;
  // The callback runs later, so it holds copies of these two pointers instead of this. Either may
  // be null, and then its message is skipped.
  obj_msgPanel* panel = m_obj_msgPanel;
  obj_toast* toast = m_toast;
  m_capture->setCapture([panel, toast] {
    if (pel::shareSheet().share(pel::kScratchShareText, pel::deployment().storeLinks.thisAppAndroid,
                                pel::ScreenshotPath(), pel::pictureShareName("painting"))) {
      if (toast) toast->show(pel::sharedText(pel::shareSheet()));
    } else if (panel) {
      panel->openPanl(pel::kShareFailedText);
    }
  });
}

void obj_paintScreen::onFrame() {
  if (pel::input().keyDown(pel::Key::Escape)) onBack();
}
