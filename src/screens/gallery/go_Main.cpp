/*
 * Opens pictures, shares the screen and runs the banner for the gallery. Tiles, including the
 * player's own ones through obj_ownPicturesPage, report a choice to onItemSelect, which leaves the
 * id in util_SaveData for the next screen and keeps a stored counter that decides when the review
 * prompt steps in. The share buttons start tasks built by _Share and _ShareTest. The banner made
 * on opening belongs to this component and is given up in onDestroyed.
 */
#include "screens/gallery/go_Main.h"

#include <cmath>
#include <optional>

#include "deployment/deployment.h"
#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/installed.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/screen.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/preferences.h"
#include "platform/ui/rect_transform.h"
#include "screens/gallery/gallery_log.h"
#include "screens/gallery/obj_reviewPanel.h"
#include "screens/gallery/obj_selectItemPanel.h"
#include "share/screenshot_share.h"
#include "share/share_name.h"
#include "share/share_texts.h"
#include "state/util.h"
#include "state/util_SaveData.h"

const std::string go_Main::kShareText{pel::kGalleryShareText};

go_Main::go_Main() : m_obj_selectItemPanelArr(m_selectItemCnt, nullptr), appUrl(pel::deployment().storeLinks.thisAppAndroid) {}

void go_Main::describe(pel::TypeBuilder<go_Main>& t) {
  t.field("m_obj_selectItemPanelArr", &go_Main::m_obj_selectItemPanelArr)
      .field("m_obj_reviewPanel", &go_Main::m_obj_reviewPanel)
      .field("m_obj_msgPanel", &go_Main::m_obj_msgPanel)
      .field("m_toast", &go_Main::m_toast)
      .field("m_bannerArea", &go_Main::m_bannerArea)
      .op("onItemSelect", &go_Main::onItemSelect)
      .op("onReview", &go_Main::onReview)
      .op("onShare", &go_Main::onShare)
      .op("onTest", &go_Main::onTest);
}

void go_Main::onScreenOpen() {
  pel::Resources::unloadUnused();
  pel::ads::adNetwork().initialize(pel::deployment().ads.networkAppId);
  RequestBanner();
}

void go_Main::RequestBanner() {
  bannerView = pel::ads::adNetwork().createBanner(pel::deployment().ads.galleryBannerUnitId,
                                                   pel::ads::AdSize::banner(), pel::ads::AdPosition::Top);
  // createBanner may give none, so the load here and the teardown in onDestroyed both test the
  // pointer first.
  if (bannerView) bannerView->loadAd(pel::ads::AdRequestBuilder().build());
}

void go_Main::onDestroyed() {
  util::showAppXLog("go_Main OnDestroy");
  if (bannerView) {
    bannerView->destroy();
    bannerView.reset();
  }
}

void go_Main::onItemSelect(int itemID) {
  const std::int32_t count = pel::prefs().getInt(KEY_PreViewCnt, 0);
  // Counts 0 to 4 open the picture and add one, so the sixth choice finds 5 and prompts instead;
  // its itemID is dropped and the player has to choose again. Moving to 6, even when no panel is
  // set, keeps the prompt from blocking the next choice.
  if (count == 5) {
    if (m_obj_reviewPanel)
      m_obj_reviewPanel->showKetteiPanel();
    else
      pel::log::error(pel::gallery_log::kFieldNotSet, "go_Main.m_obj_reviewPanel (the review prompt)");
    pel::prefs().setInt(KEY_PreViewCnt, 6);
    pel::prefs().save();
    return;
  }
  util_SaveData::g_selectItemID = itemID;
  pel::Engine::current().loadScene("S_fingerEdit");
  // After the prompt the counter goes 6, 7, 8 and then rests at 8, so later choices no longer
  // write the store.
  if (count <= 7) {
    pel::prefs().setInt(KEY_PreViewCnt, count + 1);
    pel::prefs().save();
  }
}

void go_Main::onReview() { util::OpenLink(pel::deployment().storeLinks.galleryReview); }

void go_Main::onShare() { startTask(_Share()); }

void go_Main::onTest() { startTask(_ShareTest()); }

pel::Task go_Main::_Share() {
  // Copied to locals so that the callbacks capture the two pointers and not this component.
  obj_msgPanel* panel = m_obj_msgPanel;
  obj_toast* toast = m_toast;
  std::optional<pel::PixelRect> belowBanner;
  if (m_bannerArea) {
    // Screen y counts up from the bottom, so the band's y is its lower edge and also the height of
    // the area beneath it. Rounding down leaves out a partly covered row: an edge at 1799.6 gives
    // a height of 1799.
    const float bandBottom = m_bannerArea->screenRect(m_bannerArea->eventCamera()).y;
    belowBanner = pel::PixelRect{0, 0, pel::screen::width(), static_cast<int>(std::floor(bandBottom))};
  }
  return pel::ScreenshotShareTask(
      kShareText, appUrl, [toast] { if (toast) toast->show(pel::sharedText(pel::shareSheet())); },
      [panel] {
        if (panel) panel->openPanl(pel::kShareFailedText);
      },
      belowBanner, pel::shareName("gallery"));
}

pel::Task go_Main::_ShareTest() { return pel::ScreenshotTestTask(); }
