/*
 * Runs what surrounds the scratching on this screen: ads, the background pattern, leaving and
 * sharing. Opening the screen sets up the banner and the pattern images, and the handlers
 * registered in describe then answer the buttons. onBack, onSelectPtn and onShare each end a
 * running time-lapse replay before doing their own work. A share runs in two steps: onShare hides
 * controls and records them in hiddenForShare_, then _Share hands a copy of that list to callbacks
 * that show them again. Pointers filled in from the layout can be null, so they are tested before
 * use.
 */
#include "screens/scratch/obj_ScratchUISystem.h"
#include "screens/scratch/time_lapse.h"

#include "ads/obj_adIS.h"
#include "ads/obj_adISStatic.h"
#include "deployment/deployment.h"
#include "panels/obj_msgPanel.h"
#include "panels/obj_toast.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/installed.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/random.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/screen.h"
#include "platform/share/share_sheet.h"
#include "platform/storage/preferences.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/scratch/obj_selectPtnPanel.h"
#include "screens/scratch/scratch_screen_log.h"
#include "share/screenshot_share.h"
#include "share/share_name.h"
#include "share/share_region.h"
#include "screens/scratch/selected_item.h"
#include "share/share_texts.h"
#include "state/util_SaveData.h"

const std::string obj_ScratchUISystem::kShareText{pel::kScratchShareText};

obj_ScratchUISystem::obj_ScratchUISystem() : appUrl(pel::deployment().storeLinks.thisAppAndroid) {}

void obj_ScratchUISystem::describe(pel::TypeBuilder<obj_ScratchUISystem>& t) {
  // The name "onStartAd" registered here is the same string that onScreenOpen passes to
  // invokeLater, so rename both together.
  t.field("m_obj_msgPanel", &obj_ScratchUISystem::m_obj_msgPanel)
      .field("m_obj_adIS", &obj_ScratchUISystem::m_obj_adIS)
      .field("m_footerImg", &obj_ScratchUISystem::m_footerImg)
      .field("m_btnPtnImg", &obj_ScratchUISystem::m_btnPtnImg)
      .field("m_BackSprite", &obj_ScratchUISystem::m_BackSprite)
      .field("m_obj_selectPtnPanel", &obj_ScratchUISystem::m_obj_selectPtnPanel)
      .field("m_toast", &obj_ScratchUISystem::m_toast)
      .field("m_shareCard", &obj_ScratchUISystem::m_shareCard)
      .field("m_bannerArea", &obj_ScratchUISystem::m_bannerArea)
      .field("m_shareHidden", &obj_ScratchUISystem::m_shareHidden)
      .op("onStartAd", &obj_ScratchUISystem::onStartAd)
      .op("onBack", &obj_ScratchUISystem::onBack)
      .op("onSelectPtn", &obj_ScratchUISystem::onSelectPtn)
      .op("onShare", &obj_ScratchUISystem::onShare)
      .op("onTest", &obj_ScratchUISystem::onTest);
}

void obj_ScratchUISystem::onScreenOpen() {
  pel::Resources::unloadUnused();
  // With the flag at 0 it is set to 1 and no interstitial is requested; a later opening finds 1
  // and takes the other branch. The static and the stored preference are changed together so that
  // they agree.
  if (util_SaveData::g_isFirstAcc == 0) {
    util_SaveData::g_isFirstAcc = 1;
    pel::prefs().setInt(util_SaveData::KEY_KeyFirstAcc, 1);
    pel::prefs().save();
  } else {
    // Even with a delay of 0 the call does not run inside this hook, so the ad network below is
    // initialized before onStartAd asks for an ad.
    invokeLater("onStartAd", 0.0f);
  }
  pel::ads::adNetwork().initialize(pel::deployment().ads.networkAppId);
  RequestBanner();

  // The pattern number is the resource name in both folders: pattern 3 loads "ptnImg/mini/3" for
  // the button and "ptnImg/3" for the background.
  const std::string p = std::to_string(pel::selected_item::pattern());
  if (m_btnPtnImg) m_btnPtnImg->sprite = pel::Resources::load<pel::Sprite>("ptnImg/mini/" + p);
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUISystem.m_btnPtnImg");
  if (m_BackSprite) m_BackSprite->setSprite(pel::Resources::load<pel::Sprite>("ptnImg/" + p));
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUISystem.m_BackSprite");
}

void obj_ScratchUISystem::RequestBanner() {
  bannerView = pel::ads::adNetwork().createBanner(pel::deployment().ads.scratchBannerUnitId,
                                                   pel::ads::AdSize::banner(), pel::ads::AdPosition::Top);
  // Without a banner object the screen carries on with no banner; onDestroyed makes the same test.
  if (bannerView) bannerView->loadAd(pel::ads::AdRequestBuilder().build());
}

void obj_ScratchUISystem::onDestroyed() {
  if (bannerView) {
    bannerView->destroy();
    bannerView.reset();
  }
}

void obj_ScratchUISystem::onStartAd() {
  // The upper bound is exclusive, so 900 to 999 are 100 of 999 values: about one request in ten
  // goes to obj_adISStatic and the rest to m_obj_adIS.
  const int r = pel::random::range(1, 1000);
  if (r >= 900) {
    obj_adISStatic::startAd();
  } else if (m_obj_adIS) {
    m_obj_adIS->startAd();
  } else {
    pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUISystem.m_obj_adIS");
  }
}

void obj_ScratchUISystem::onBack() {
  pel::TimeLapse::EndAnyReplay();
  pel::selected_item::writeRecords();
  pel::Engine::current().loadScene("S_Main");
}

void obj_ScratchUISystem::onSelectPtn() {
  pel::TimeLapse::EndAnyReplay();
  if (m_obj_selectPtnPanel) m_obj_selectPtnPanel->openPanl();
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUISystem.m_obj_selectPtnPanel");
}

void obj_ScratchUISystem::onShare() {
  pel::TimeLapse::EndAnyReplay();
  // Emptied first, so that the list holds just what this share hides and nothing left from an
  // earlier one.
  hiddenForShare_.clear();
  if (m_footerImg) {
    m_footerImg->setActive(false);
    hiddenForShare_.push_back(m_footerImg);
  }
  for (pel::Object* o : m_shareHidden) {
    // An object that is already inactive is not recorded, otherwise the end of the share would
    // switch it on. This also keeps the footer from being listed twice if it appears here too.
    if (!o || !o->activeSelf()) continue;
    o->setActive(false);
    hiddenForShare_.push_back(o);
  }
  // _Share is an ordinary function that returns a task, so it copies the list and works out the
  // region during this call; the hiding above must therefore come first.
  startTask(_Share());
}

// An empty result means the whole screen. A missing card is an allowed setup and stays silent,
// while a missing main camera is logged.
std::optional<pel::PixelRect> obj_ScratchUISystem::shareRegionNow() const {
  if (!m_shareCard) return std::nullopt;
  const pel::Camera* camera = pel::Camera::main();
  if (!camera) {
    pel::log::error(pel::scratch_screen_log::kNoCameraForShare);
    return std::nullopt;
  }
  const pel::Bounds box = m_shareCard->bounds();
  // Two opposite corners of the card become a position and a size: a at (100, 200) and b at (500,
  // 900) give x 100, y 200, width 400, height 700. This relies on box.min() landing at the lower
  // left on screen.
  const glm::vec3 a = camera->worldToScreenPoint(box.min()), b = camera->worldToScreenPoint(box.max());
  const int width = pel::screen::width(), height = pel::screen::height();
  // Screen y counts upwards, so the full height means that no band is cut off. On a screen 1920
  // high, a band covering the top 150 has its lower edge at y 1770, and the picture stays below
  // that.
  float bandBottom = static_cast<float>(height);
  if (m_bannerArea) bandBottom = m_bannerArea->screenRect(m_bannerArea->eventCamera()).y;
  return pel::shareRegion({a.x, a.y, b.x - a.x, b.y - a.y}, bandBottom, width, height);
}

void obj_ScratchUISystem::onTest() { startTask(_ShareTest()); }

pel::Task obj_ScratchUISystem::_Share() {
  // The callbacks run after this function has returned, and another onShare would clear the member
  // list, so they capture local copies instead of this.
  const std::vector<pel::Object*> hidden = hiddenForShare_;
  obj_msgPanel* panel = m_obj_msgPanel;
  obj_toast* toast = m_toast;
  return pel::ScreenshotShareTask(
      kShareText, appUrl,
      [hidden, toast] {
        // No null test is needed, because onShare records non-null pointers only.
        for (pel::Object* o : hidden) o->setActive(true);
        if (toast) toast->show(pel::sharedText(pel::shareSheet()));
      },
      [hidden, panel] {
        // A failed share gives the screen back at once, with the reason.
        for (pel::Object* o : hidden) o->setActive(true);
        if (panel) panel->openPanl(pel::kShareFailedText);
      },
      shareRegionNow(), pel::pictureShareName());
}

pel::Task obj_ScratchUISystem::_ShareTest() { return pel::ScreenshotTestTask(); }
