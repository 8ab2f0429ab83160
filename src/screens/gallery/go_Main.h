// go_Main: controller of the gallery screen "S_Main".
//
// Screen-open hook: frees unreferenced resources, starts the ad network with
// the app id and creates a standard banner (320 x 50) at the top of the
// screen for the gallery's banner unit, asking it to load a plain request;
// the load's outcome is not followed. Destroyed hook: a fixed line to the
// debug-log hook, then the banner, when there is one, is destroyed.
//
// onItemSelect(itemID), called by the tiles: with the preview counter
// (preference "strKey_PreViewCnt", default 0) at 5 it shows the review
// prompt, sets the counter to 6 and persists the store, and opens nothing;
// otherwise it sets util_SaveData::g_selectItemID, asks for the scratch
// screen "S_fingerEdit" (it opens next frame) and, with the counter at 7 or
// less, writes counter + 1 and persists the store. onReview() opens the
// gallery's review link. onShare() and onTest() start the gallery's
// screenshot share ("#Vantrel #Pelloria" with appUrl, named "gallery" and
// the time where it is kept under a name; m_toast says how it went, a failed
// one shows "Failed to save data" on m_obj_msgPanel) and its capture-only
// test. The shared picture is the screen below the banner's band
// m_bannerArea (all of it without one); the test captures the whole screen.
// Links and ids are deployment values read when the component is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/task.h"

namespace pel {
class RectTransform;
}  // namespace pel
class obj_msgPanel;
class obj_toast;
class obj_reviewPanel;
class obj_selectItemPanel;

class go_Main : public pel::Component {
 public:
  static constexpr int m_selectItemCnt = 2;
  static inline const std::string KEY_PreViewCnt = "strKey_PreViewCnt";
  // The text shared with a screenshot of the gallery.
  static const std::string kShareText;

  go_Main();

  // The tiles (layout setting; no operation reads it).
  std::vector<obj_selectItemPanel*> m_obj_selectItemPanelArr;
  obj_reviewPanel* m_obj_reviewPanel = nullptr;
  // The banner made when the screen opened, or none.
  std::unique_ptr<pel::ads::BannerView> bannerView;
  obj_msgPanel* m_obj_msgPanel = nullptr;
  // Confirms a share that worked (optional).
  obj_toast* m_toast = nullptr;
  // The band of the banner, left out of the shared picture (optional).
  pel::RectTransform* m_bannerArea = nullptr;
  // This app's store page, shared with a screenshot.
  const std::string appUrl;

  static void describe(pel::TypeBuilder<go_Main>& t);

  void onScreenOpen() override;
  void onDestroyed() override;

  // A tile was chosen: open its picture, or on the sixth choice ask for a review.
  void onItemSelect(int itemID);
  // The review button.
  void onReview();
  // The share buttons: a screenshot handed to the share sheet, or only taken.
  void onShare();
  void onTest();

 private:
  void RequestBanner();
  // The share task and the capture-only test task of the gallery.
  pel::Task _Share();
  pel::Task _ShareTest();
};
