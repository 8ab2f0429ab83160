// obj_ScratchUI: controller of the scratch screen's drawing controls, and
// the save and load of the scratched state.
//
// On screen open the frame rate becomes 60, the brush size slider
// (BrushScaleSlider) drives the card through OnSlider, starting at the
// preference "Scale" (0.6 when there is none), and m_loadBtn shows only
// when the item has a saved state that can be loaded (state/saved_state.h).
// In the screen's first frame (onStartSub, after every screen-open hook)
// the card takes the item's cover ("Surface/" + item id), its line weights
// ("Surface/lines/" + item id, what the drawing's share is measured by) and
// a clear mask; one of the player's own pictures brings its own cover, line
// weights, state file and saved-state flag (selected_item.h). The state
// file is m_saveFilePath (data folder + "/STex/st" + item id + ".png").
//
// The back key goes to m_leavePanel's Back (which asks first when there is
// unsaved work, leave_panel.h) or, without one, loads the screen again.
// hasUnsavedWork: the mask holds scratching (a pixel not 0) and the saved
// state is not exactly that mask (none, unreadable or other pixels).
//
// Buttons: onpenBtn / onkeshibomBtn switch the card to Erase / Restore;
// onhideUIBtn / onhideUIBtn2 hide / show m_uiPanel; onhideImgBtn /
// onhideImgBtn2 swap the cover for "blckCover" and back (the mask is
// untouched); onSave / onLoad open the confirmation panels, doSave / doLoad
// act at once, saveNow is doSave with its outcome.
//
// doSave writes the mask as PNG beside the state file (flushed), records
// isImgSave in the item save data and only then puts the new file in place
// and shows m_loadBtn; a failure at any step is an error line that leaves
// the earlier file, the item save data and the load button as they were,
// and runs onSaveFailed. doLoad puts a saved PNG into the mask (stretched)
// and has m_obj_ScratchUISystem make the interstitial decision; a missing
// file or one that is not a PNG is an error line, leaves the card
// untouched, hides the load button and runs onLoadFailed. onLoading runs
// just before a load that will work replaces the mask (undo keeps the mask
// there); onSaved / onLoaded after a save or load that worked. Missing
// layout references are error lines; nothing throws.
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
