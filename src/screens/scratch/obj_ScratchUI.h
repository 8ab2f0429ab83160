// obj_ScratchUI: controller of the scratch screen's drawing controls, and
// the save and load of the scratched state.
//
// Created hook: onStartSub is scheduled as a delayed call of 0 seconds, so
// it runs in the screen's first frame, after every screen-open hook.
// Screen-open hook, in order: target frame rate 60 (app-wide); OnSlider is
// made the listener of BrushScaleSlider; the slider is set to the preference
// "Scale" (0.6 when there is none), so a change reaches the card through
// OnSlider; m_saveFilePath = data folder + "/STex/st" + item id + ".png";
// m_loadBtn is shown only when the item has a saved state that can be
// loaded (state/saved_state.h: flagged, and the file there and whole).
// onStartSub: the sprite "Surface/" + item id becomes the card's surface
// picture (SetSurfaceImage), "Surface/lines/" + item id its line weights
// (SetLineWeights, what the drawing's share is measured by) and the mask is
// cleared at once. For one of the player's own pictures the cover, its line
// weights, the state file and the saved-state flag are its own
// (selected_item.h); everything else is the same.
// Frame tick: the back key (Escape went down this frame) goes to
// m_leavePanel's Back (which asks first when there is unsaved work, see
// leave_panel.h) or, without one, does what Restart does: the open screen is
// loaded again by its own name. hasUnsavedWork: the mask holds scratching
// (a pixel not 0) that the item's saved state does not hold exactly (no
// saved state, one that cannot be read, or other pixels). saveNow is doSave
// with its outcome.
//
// Buttons: onpenBtn / onkeshibomBtn switch the card to Erase / Restore and
// show the other button of the pair; onhideUIBtn / onhideUIBtn2 hide / show
// m_uiPanel; onhideImgBtn / onhideImgBtn2 swap the displayed cover for
// "blckCover" and back (the mask is untouched) and free unreferenced
// resources. onSave / onLoad open the confirmation panels; doSave / doLoad
// act at once.
//
// doSave: the folder "/STex" is made when missing, the mask is read back and
// written as PNG beside m_saveFilePath (m_saveFilePath + ".next", flushed),
// the item's isImgSave is set and the item save data written, and only then
// does the new file take m_saveFilePath's place and m_loadBtn show. A
// failure at any step is an error line and stops there, with the earlier
// file, the item save data on disk and in memory, and the load button as
// they were; onSaveFailed then runs (the layout has it tell the player).
// doLoad: the file is read and decoded; a missing file or one that is not a
// PNG is an error line and the card is untouched (no interstitial decision
// either), the load button hides and onLoadFailed runs (the layout has it
// tell the player). Otherwise the card
// takes the picture as its mask (SetScratchTexture2, stretched), unreferenced
// resources are freed and m_obj_ScratchUISystem makes the interstitial
// decision. onSaved / onLoaded run after a save or a load that worked (what
// keeps data beside a saved state binds to them, and the toast that says
// so); onLoading runs just before a load that will work replaces the mask
// (what keeps the mask as it was, for undo, binds to it). Missing layout references are error lines; nothing throws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/png_codec.h"
#include "platform/render/resource_fields.h"
#include "platform/render/texture.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class LeavePanel;
class Object;
class Slider;
}  // namespace pel
class ScratchCard;
class ScratchCardManager;
class obj_ScratchUISystem;
class obj_loadKakuninnPanel;
class obj_saveKakuninnPanel;

class obj_ScratchUI : public pel::Component {
 public:
  ScratchCardManager* CardManager = nullptr;
  std::vector<std::shared_ptr<pel::Texture>> Brushes;
  pel::Slider* BrushScaleSlider = nullptr;

 private:
  const std::string ToggleKey = "Toggle";
  const std::string BrushKey = "Brush";
  const std::string ScaleKey = "Scale";

 public:
  pel::Object* m_hideUIBtn = nullptr;
  pel::Object* m_uiPanel = nullptr;
  pel::Object* m_hideImgBtn = nullptr;
  pel::Object* m_hideImgBtn2 = nullptr;
  pel::Object* m_keshibomBtn = nullptr;
  pel::Object* m_penBtn = nullptr;
  pel::Object* m_loadBtn = nullptr;
  obj_saveKakuninnPanel* m_obj_saveKakuninnPanel = nullptr;
  obj_loadKakuninnPanel* m_obj_loadKakuninnPanel = nullptr;
  static inline const std::string SAVEDIR_PAth = "/STex";
  obj_ScratchUISystem* m_obj_ScratchUISystem = nullptr;
  pel::LeavePanel* m_leavePanel = nullptr;
  // Full path of the item's scratch state file; set when the screen opens.
  std::string m_saveFilePath;
  std::vector<pel::Binding> onSaved;
  std::vector<pel::Binding> onLoading;
  std::vector<pel::Binding> onLoaded;
  std::vector<pel::Binding> onSaveFailed;
  std::vector<pel::Binding> onLoadFailed;
  // Suffix of the new state file while it waits for the item save data.
  static constexpr const char* kStagedSuffix = ".next";

  // The brush scale when no preference holds one.
  static constexpr float kDefaultScale = 0.6f;

  static void describe(pel::TypeBuilder<obj_ScratchUI>& t);

  void onCreated() override;
  void onScreenOpen() override;
  void onFrame() override;

  // The first frame's set-up of the card for the selected item.
  void onStartSub();
  // The slider's listener: the brush scale of the card and the preference.
  void OnSlider(float val);

  void onpenBtn();
  void onkeshibomBtn();
  void onhideUIBtn();
  void onhideUIBtn2();
  void onhideImgBtn();
  void onhideImgBtn2();
  void Restart();

  void onSave();
  void onLoad();
  void doSave();
  void doLoad();
  // Saves at once; false when the save failed (and said so).
  bool saveNow();
  // True when leaving now would lose scratching that is not saved.
  bool hasUnsavedWork();

 private:
  // The card of CardManager, or null after an error line naming `what`.
  ScratchCard* card(const char* what);
  // The largest saved state the card can use.
  static pel::png::DecodeLimits stateLimits(const ScratchCard& scratchCard);
  // Shows or hides a layout object; a missing one is an error line.
  void show(pel::Object* object, bool shown, const char* field);
  // The texture of the sprite at `path`, or null after the cache's error line.
  static std::shared_ptr<pel::Texture> spriteTexture(const std::string& path);
  bool saveOnDisk();
  // The save's steps; false after the error line of the one that failed.
  bool writeState();
  void loadImg();
  // A load that failed: the load button hides and onLoadFailed runs.
  void loadFailed();
};
