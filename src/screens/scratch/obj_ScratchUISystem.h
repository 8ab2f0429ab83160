// obj_ScratchUISystem: the flow of the scratch screen around the scratching:
// advertising, the background pattern, the way back to the gallery, sharing.
//
// Screen-open hook, in order: unreferenced resources are freed; at the first
// opening in a run (util_SaveData::g_isFirstAcc 0) the flag becomes 1 and
// the preference "strKeyFirstAcc" is set to 1 and persisted, otherwise
// onStartAd is scheduled as a delayed call of 0 seconds (first frame); the
// ad network is started with the deployment's app id and a standard banner
// is made at the top for the scratch screen's banner unit and asked to load
// a plain request (its outcome is not followed); the item's pattern p
// (chkPtnID) is shown: "ptnImg/mini/" + p on m_btnPtnImg and "ptnImg/" + p on
// m_BackSprite (a missing resource leaves that one without a sprite).
// Destroyed hook: the banner, when there is one, is destroyed.
//
// onStartAd draws r from 1 to 999 from the shared random generator: r >= 900
// requests an ad-network interstitial (obj_adISStatic), anything lower one
// of the video ad service (m_obj_adIS). onBack writes the item save data and
// asks for "S_Main". onSelectPtn opens the pattern picker. onShare hides
// m_footerImg and those of m_shareHidden that are shown, and starts the
// screenshot share with "#Quorrix #Pelloria" and appUrl (what it hid is shown
// again once the share sheet has it, or at once with "Failed to save data" on
// m_obj_msgPanel when the share failed). The shared picture is the card
// m_shareCard as the main camera shows it, with a margin, below the banner's
// band m_bannerArea (share/share_region.h), so neither the banner nor the
// empty place of the hidden panel is in it; without m_shareCard it is the
// whole screen. It is named after the picture and the time where it is kept
// under a name (share/share_name.h), and m_toast says how it went
// (sharedText). onTest starts the capture-only test of the whole screen.
// appUrl is this app's store page from the deployment values, fixed when the
// component is made.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/render/region_copy.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/task.h"

namespace pel {
class Image;
class Object;
class RectTransform;
class SpriteRenderer;
}  // namespace pel
class obj_adIS;
class obj_toast;
class obj_msgPanel;
class obj_selectPtnPanel;

class obj_ScratchUISystem : public pel::Component {
 private:
  std::unique_ptr<pel::ads::BannerView> bannerView;
  // What the latest onShare hid, for its share task to show again.
  std::vector<pel::Object*> hiddenForShare_;

 public:
  obj_msgPanel* m_obj_msgPanel = nullptr;
  obj_adIS* m_obj_adIS = nullptr;
  pel::Object* m_footerImg = nullptr;
  pel::Image* m_btnPtnImg = nullptr;
  pel::SpriteRenderer* m_BackSprite = nullptr;
  obj_selectPtnPanel* m_obj_selectPtnPanel = nullptr;
  // Confirms a share that worked (optional).
  obj_toast* m_toast = nullptr;
  // The card the shared picture is cut to (optional: the whole screen).
  pel::SpriteRenderer* m_shareCard = nullptr;
  // The band of the banner, which the shared picture stays below (optional).
  pel::RectTransform* m_bannerArea = nullptr;
  // Controls beside or over the card hidden, with the footer, while the
  // shared picture is taken.
  std::vector<pel::Object*> m_shareHidden;

 private:
  const std::string appUrl;

 public:
  // The text shared with a screenshot of the scratch screen.
  static const std::string kShareText;

  obj_ScratchUISystem();

  static void describe(pel::TypeBuilder<obj_ScratchUISystem>& t);

  void onScreenOpen() override;
  void onDestroyed() override;

  // The interstitial decision.
  void onStartAd();
  // Back to the gallery.
  void onBack();
  // Opens the pattern picker.
  void onSelectPtn();
  void onShare();
  void onTest();

 private:
  void RequestBanner();
  // The part of the screen the shared picture keeps (none: all of it).
  std::optional<pel::PixelRect> shareRegionNow() const;
  pel::Task _Share();
  pel::Task _ShareTest();
};
