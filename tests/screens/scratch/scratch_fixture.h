// The scratch screen "S_fingerEdit" as the app builds it from its layout, on
// the shared headless GL context with a 540 x 960 screen (9:16).
//
// Each test gets a temporary data folder with an empty preference store, the
// app's content behind a resource root of its own that holds an empty
// stand-in for the gallery "S_Main", scripted ad services, a recording share
// sheet, the input facade attached (touch supported) and the cameras drawn
// every frame. The saved state's app-wide statics come back as they were
// after each test. Buttons are pressed by object name through the real UI
// hit test; drags go through the input facade as one touch.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scratch_card.h"
#include "engine/scratch_card_manager.h"
#include "platform/ads/testing/scoped_ads.h"
#include "platform/ads/testing/scripted_ad_network.h"
#include "platform/ads/testing/scripted_video_ads.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/readable_texture.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/share/share_sheet.h"
#include "screens/scratch/obj_ScratchUI.h"
#include "screens/scratch/obj_ScratchUISystem.h"
#include "state/util_SaveData.h"
#include "support/gl_fixture.h"
#include "support/saved_statics.h"
#include "support/temp_folder.h"

namespace scratch_test {

inline constexpr int kScreenWidth = 540;
inline constexpr int kScreenHeight = 960;

// Object paths of the layout.
inline const std::string kRows = "Canvas/Footer/UIPanel/Rows/";
inline const std::string kUiPanel = "Canvas/Footer/UIPanel";
inline const std::string kFooter = "Canvas/Footer";

class ScratchScreenTest : public pel::test::GlTest {
 protected:
  ScratchScreenTest();
  ~ScratchScreenTest() override;
  void SetUp() override;
  void TearDown() override;

  // Opens "S_fingerEdit" now (first opening of the run unless the test says
  // otherwise) and runs its first frame.
  void open();
  void frame(int count = 1);
  // Presses and releases the button at an object path (under Canvas/...).
  void tap(const std::string& path);
  // One touch along the points: began at the first, moved through the rest,
  // ended at the last.
  void drag(const std::vector<glm::vec2>& points);
  // A horizontal stroke across the card at the height fraction v.
  void strokeAcross(float v, float fromU = 0.2f, float toU = 0.8f);
  // A frame in which the back key goes down.
  void pressBackKey();

  // The screen point over the card's picture at fractions (u, v) of it
  // (0, 0 the bottom-left corner).
  glm::vec2 cardPoint(float u, float v);
  // The mask's red channel, bottom row first, and its value under (u, v).
  std::vector<int> mask();
  int maskAt(float u, float v);
  static bool allZero(const std::vector<int>& values);

  ScratchCard* card();
  obj_ScratchUI* ui();
  obj_ScratchUISystem* flow();
  pel::Object* object(const std::string& path);
  bool shown(const std::string& path);
  std::string sceneName();
  // The texture of a resource sprite (loaded through the cache).
  static std::shared_ptr<pel::Texture> spriteTexture(const std::string& path);
  // The scratch state file of the selected item.
  static std::string stateFile();
  // Interstitials requested so far: ad-network objects and video loads.
  int networkInterstitials() const { return static_cast<int>(network_.interstitials().size()); }
  int videoLoads() const;

  pel::test::SavedStatics statics_;
  pel::test::TempDataFolder data_;
  pel::test::TempFolder roots_;
  std::vector<std::string> oldRoots_;
  pel::RecordingShareSheet shares_;
  pel::ads::testing::ScriptedAdNetwork network_;
  pel::ads::testing::ScriptedVideoAds video_;
  pel::ads::testing::ScopedAds ads_;
  pel::LogCapture log_;
  std::unique_ptr<pel::Engine> engine_;
};

}  // namespace scratch_test
