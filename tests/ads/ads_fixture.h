// What the advertising controller tests share: both ad service doubles
// installed, an engine, the registered types, and a screen holding an
// obj_Ad with its loading indicator and message panel, plus an obj_adIS.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/obj_Ad.h"
#include "ads/obj_adIS.h"
#include "ads/obj_adISStatic.h"
#include "ads/register_types.h"
#include "panels/obj_msgPanel.h"
#include "panels/register_types.h"
#include "platform/ads/testing/scoped_ads.h"
#include "platform/ads/testing/scripted_ad_network.h"
#include "platform/ads/testing/scripted_video_ads.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"

namespace ads_test {

using pel::ads::testing::ScriptedAdNetwork;
using pel::ads::testing::ScriptedVideoAds;
using pel::ads::testing::VideoCall;

inline nlohmann::json adsScreen(bool withMessagePanel) {
  nlohmann::json layout = nlohmann::json::parse(R"({"objects": [
    {"name": "Ads", "components": [
      {"type": "obj_Ad", "fields": {"m_indecator": "/Indicator", "m_obj_msgPanel": "/Canvas/MsgPanel"}},
      {"type": "obj_adIS"}]},
    {"name": "Indicator", "active": false},
    {"name": "Canvas", "components": [{"type": "RectTransform"}], "children": [
      {"name": "MsgPanel", "active": false, "components": [
         {"type": "RectTransform"}, {"type": "obj_msgPanel", "fields": {"m_expText": "Text"}}],
       "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})");
  if (!withMessagePanel) layout["objects"][0]["components"][0]["fields"].erase("m_obj_msgPanel");
  return layout;
}

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pel::registerUiTypes();
    pel::registerPanelTypes();
    pel::registerAdsTypes();
    obj_Ad::m_isInit = false;
    obj_adISStatic::interstitial.reset();
    pel::random::clearScript();
  }
  void TearDown() override {
    obj_adISStatic::interstitial.reset();
    pel::random::clearScript();
  }

  // Opens (again) the screen with the ad controllers.
  void openScreen(bool withMessagePanel = true) {
    engine.openScene(pel::buildSceneFrom("ads", adsScreen(withMessagePanel)));
    ad = engine.scene()->findFirst<obj_Ad>();
    adIS = engine.scene()->findFirst<obj_adIS>();
    indicator = engine.scene()->find("Indicator");
    panel = engine.scene()->find("Canvas/MsgPanel");
    panelText = engine.scene()->find("Canvas/MsgPanel/Text")->getComponent<pel::Text>();
  }
  // Opens the screen, completes the video initialisation and reports the
  // rewarded placement loaded.
  void openWithLoadedPlacement() {
    openScreen();
    video.initListener()->onInitializationComplete();
    video.loadListener()->onAdLoaded("Rewarded_Android");
  }
  // startAd with the next draw scripted; the action records its argument.
  void startAd(int draw, std::vector<int>* into = nullptr) {
    pel::random::script({draw});
    std::vector<int>* rewards = into ? into : &rewarded;
    ad->startAd([rewards](int v) { rewards->push_back(v); });
  }
  int callsOf(VideoCall::Kind kind, const std::string& id = {}) const {
    return static_cast<int>(video.callsOf(kind, id).size());
  }

  ScriptedAdNetwork network;
  ScriptedVideoAds video;
  pel::ads::testing::ScopedAds installed{&network, &video};
  pel::Engine engine;
  obj_Ad* ad = nullptr;
  obj_adIS* adIS = nullptr;
  pel::Object* indicator = nullptr;
  pel::Object* panel = nullptr;
  pel::Text* panelText = nullptr;
  std::vector<int> rewarded;
};

}  // namespace ads_test
