/*
 * Connects the buttons, the slider and the back key to the scratch card, and moves the card's mask
 * to and from disk. onScreenOpen sets m_saveFilePath, which the save, the load and the
 * unsaved-work check all read, so it has to run before them. A save runs through saveOnDisk and
 * writeState, a load through loadImg, and both announce their outcome through the binding lists.
 * Those three paths end a running replay first, so that a half-replayed mask is not taken for the
 * player's work.
 */
#include "screens/scratch/obj_ScratchUI.h"

#include <algorithm>
#include <filesystem>

#include <glm/glm.hpp>

#include "engine/scratch_card.h"
#include "engine/scratch_card_manager.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/png_codec.h"
#include "platform/render/sprite.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/storage/preferences.h"
#include "platform/ui/slider.h"
#include "screens/scratch/leave_panel.h"
#include "screens/scratch/obj_ScratchUISystem.h"
#include "screens/scratch/obj_loadKakuninnPanel.h"
#include "screens/scratch/obj_saveKakuninnPanel.h"
#include "screens/scratch/scratch_screen_log.h"
#include "screens/scratch/selected_item.h"
#include "screens/scratch/time_lapse.h"
#include "state/saved_state.h"
#include "state/util_SaveData.h"

void obj_ScratchUI::describe(pel::TypeBuilder<obj_ScratchUI>& t) {
  t.field("CardManager", &obj_ScratchUI::CardManager)
      .field("Brushes", &obj_ScratchUI::Brushes)
      .field("BrushScaleSlider", &obj_ScratchUI::BrushScaleSlider)
      .field("m_hideUIBtn", &obj_ScratchUI::m_hideUIBtn)
      .field("m_uiPanel", &obj_ScratchUI::m_uiPanel)
      .field("m_hideImgBtn", &obj_ScratchUI::m_hideImgBtn)
      .field("m_hideImgBtn2", &obj_ScratchUI::m_hideImgBtn2)
      .field("m_keshibomBtn", &obj_ScratchUI::m_keshibomBtn)
      .field("m_penBtn", &obj_ScratchUI::m_penBtn)
      .field("m_loadBtn", &obj_ScratchUI::m_loadBtn)
      .field("m_obj_saveKakuninnPanel", &obj_ScratchUI::m_obj_saveKakuninnPanel)
      .field("m_obj_loadKakuninnPanel", &obj_ScratchUI::m_obj_loadKakuninnPanel)
      .field("m_obj_ScratchUISystem", &obj_ScratchUI::m_obj_ScratchUISystem)
      .field("m_leavePanel", &obj_ScratchUI::m_leavePanel)
      .field("onSaved", &obj_ScratchUI::onSaved)
      .field("onLoading", &obj_ScratchUI::onLoading)
      .field("onLoaded", &obj_ScratchUI::onLoaded)
      .field("onSaveFailed", &obj_ScratchUI::onSaveFailed)
      .field("onLoadFailed", &obj_ScratchUI::onLoadFailed)
      .op("onStartSub", &obj_ScratchUI::onStartSub)
      .op("OnSlider", &obj_ScratchUI::OnSlider)
      .op("onpenBtn", &obj_ScratchUI::onpenBtn)
      .op("onkeshibomBtn", &obj_ScratchUI::onkeshibomBtn)
      .op("onhideUIBtn", &obj_ScratchUI::onhideUIBtn)
      .op("onhideUIBtn2", &obj_ScratchUI::onhideUIBtn2)
      .op("onhideImgBtn", &obj_ScratchUI::onhideImgBtn)
      .op("onhideImgBtn2", &obj_ScratchUI::onhideImgBtn2)
      .op("Restart", &obj_ScratchUI::Restart)
      .op("onSave", &obj_ScratchUI::onSave)
      .op("onLoad", &obj_ScratchUI::onLoad)
      .op("doSave", &obj_ScratchUI::doSave)
      .op("doLoad", &obj_ScratchUI::doLoad);
}

// onStartSub is named by a string here, so the op registered in describe must keep the same name.
void obj_ScratchUI::onCreated() { invokeLater("onStartSub", 0.0f); }

void obj_ScratchUI::onScreenOpen() {
  pel::Engine::current().setTargetFrameRate(60);
  if (BrushScaleSlider) {
    // The listener finds this component by id, so a slider that outlives it
    // calls nobody.
    BrushScaleSlider->addListener([self = id()](float val) {
      if (auto* ui = dynamic_cast<obj_ScratchUI*>(pel::componentById(self))) ui->OnSlider(val);
    });
    // Set after the listener is in place, so that the stored scale can reach the card through
    // OnSlider.
    BrushScaleSlider->setValue(pel::prefs().getFloat(ScaleKey, kDefaultScale));
  } else {
    pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUI.BrushScaleSlider");
  }
  m_saveFilePath = pel::selected_item::statePath();
  show(m_loadBtn, pel::selected_item::stateLoadable(), "m_loadBtn");
}

void obj_ScratchUI::onFrame() {
  if (!pel::input().keyDown(pel::Key::Escape)) return;
  if (m_leavePanel) m_leavePanel->Back();
  else Restart();
}

void obj_ScratchUI::onStartSub() {
  ScratchCard* scratchCard = card("onStartSub");
  if (!scratchCard) return;
  std::shared_ptr<pel::Texture> cover = pel::selected_item::cover();
  // Without a cover the card keeps the surface, weights and mask it has.
  if (!cover) return;
  CardManager->SetSurfaceImage(cover);
  // What the drawing's share is measured by: the picture's line weights.
  CardManager->SetLineWeights(pel::selected_item::lineWeights());
  scratchCard->ClearInstantly();
}

// One value serves both axes, so the brush keeps its proportions. The preference is written even
// when there is no card, and the next screen open reads it back.
void obj_ScratchUI::OnSlider(float val) {
  if (ScratchCard* scratchCard = card("OnSlider")) scratchCard->BrushScale = glm::vec2(val, val);
  pel::prefs().setFloat(ScaleKey, val);
}

// One of the two tool buttons shows at a time: picking the pen hides its own button and brings up
// the other, and onkeshibomBtn does the reverse. The replay ends before the mode changes, so the
// new mode applies to the player's own drawing.
void obj_ScratchUI::onpenBtn() {
  pel::TimeLapse::EndAnyReplay();
  show(m_keshibomBtn, true, "m_keshibomBtn");
  show(m_penBtn, false, "m_penBtn");
  if (ScratchCard* scratchCard = card("onpenBtn")) scratchCard->SetMode(ScratchMode::Erase);
}

void obj_ScratchUI::onkeshibomBtn() {
  pel::TimeLapse::EndAnyReplay();
  show(m_keshibomBtn, false, "m_keshibomBtn");
  show(m_penBtn, true, "m_penBtn");
  if (ScratchCard* scratchCard = card("onkeshibomBtn")) scratchCard->SetMode(ScratchMode::Restore);
}

void obj_ScratchUI::onhideUIBtn() { show(m_uiPanel, false, "m_uiPanel"); }

void obj_ScratchUI::onhideUIBtn2() { show(m_uiPanel, true, "m_uiPanel"); }

void obj_ScratchUI::onhideImgBtn() {
  show(m_hideImgBtn, false, "m_hideImgBtn");
  show(m_hideImgBtn2, true, "m_hideImgBtn2");
  std::shared_ptr<pel::Texture> plain = spriteTexture("blckCover");
  // The buttons have already changed places, so if the texture or the card is missing the old
  // cover stays, yet the other button can still be pressed.
  if (!plain || !card("onhideImgBtn")) return;
  CardManager->SetSurfaceTexture(std::move(plain));
  // Comes after the swap, when the cover just replaced may have no user left.
  pel::Resources::unloadUnused();
}

void obj_ScratchUI::onhideImgBtn2() {
  show(m_hideImgBtn, true, "m_hideImgBtn");
  show(m_hideImgBtn2, false, "m_hideImgBtn2");
  std::shared_ptr<pel::Texture> cover = pel::selected_item::cover();
  if (!cover || !card("onhideImgBtn2")) return;
  CardManager->SetSurfaceTexture(std::move(cover));
  pel::Resources::unloadUnused();
}

// Loads the present scene again by its name. It asks nothing about unsaved work; that question
// belongs to LeavePanel, which calls this once the way is clear.
void obj_ScratchUI::Restart() {
  pel::TimeLapse::EndAnyReplay();
  if (pel::Scene* scene = object().scene()) pel::Engine::current().loadScene(scene->name());
}

void obj_ScratchUI::onSave() {
  pel::TimeLapse::EndAnyReplay();
  if (m_obj_saveKakuninnPanel) m_obj_saveKakuninnPanel->openPanl();
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUI.m_obj_saveKakuninnPanel");
}

void obj_ScratchUI::onLoad() {
  pel::TimeLapse::EndAnyReplay();
  if (m_obj_loadKakuninnPanel) m_obj_loadKakuninnPanel->openPanl();
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUI.m_obj_loadKakuninnPanel");
}

void obj_ScratchUI::doSave() { saveOnDisk(); }

bool obj_ScratchUI::saveNow() { return saveOnDisk(); }

// Goes from cheap tests to costly ones, and decodes the saved file only when nothing earlier has
// settled the answer. A mask that cannot be read counts as nothing to lose. So does a mask of
// zeros, even when the saved state does hold scratching.
bool obj_ScratchUI::hasUnsavedWork() {
  pel::TimeLapse::EndAnyReplay();
  ScratchCard* scratchCard = CardManager ? CardManager->Card : nullptr;
  std::vector<std::uint8_t> mask;
  int width = 0, height = 0;
  if (!scratchCard || !scratchCard->GetScratchPixels(mask, width, height)) return false;
  if (std::all_of(mask.begin(), mask.end(), [](std::uint8_t b) { return b == 0; })) return false;
  if (!pel::selected_item::hasSavedState()) return true;
  std::vector<std::uint8_t> file, saved;
  int savedWidth = 0, savedHeight = 0;
  // A file that cannot be read or decoded proves nothing about the mask, so the answer is that
  // work would be lost.
  if (!pel::files::readBytes(m_saveFilePath, file) ||
      !pel::png::decodeRgba8(file, saved, savedWidth, savedHeight, stateLimits(*scratchCard)))
    return true;
  // The sizes must be compared too: a 2 by 8 and a 4 by 4 mask both hold 64 bytes and could match
  // byte for byte.
  return savedWidth != width || savedHeight != height || saved != mask;
}

void obj_ScratchUI::doLoad() { loadImg(); }

// Turns the result of writeState into what the player sees. doSave and saveNow both come through
// here, so the load button and the bindings behave the same for either.
bool obj_ScratchUI::saveOnDisk() {
  if (!writeState()) {
    pel::invokeAll(onSaveFailed);
    return false;
  }
  show(m_loadBtn, true, "m_loadBtn");
  pel::invokeAll(onSaved);
  return true;
}

bool obj_ScratchUI::writeState() {
  pel::TimeLapse::EndAnyReplay();
  const std::string folder = std::filesystem::path(m_saveFilePath).parent_path().string();
  if (!pel::files::folderExists(folder) && !pel::files::createFolder(folder)) {
    pel::log::error(pel::scratch_screen_log::kFolderNotMade, folder);
    return false;
  }
  ScratchCard* scratchCard = card("saveOnDisk");
  if (!scratchCard) return false;
  std::vector<std::uint8_t> mask;
  int width = 0, height = 0;
  const std::vector<std::uint8_t> file = scratchCard->GetScratchPixels(mask, width, height)
                                             ? pel::png::encodeRgba8(mask, width, height)
                                             : std::vector<std::uint8_t>{};
  // Empty covers both a mask that could not be read back and an encoding that gave no bytes.
  if (file.empty()) {
    pel::log::error(pel::scratch_screen_log::kStateNotReadBack, m_saveFilePath);
    return false;
  }
  // The new picture waits beside the old one until the item save data says
  // there is a save; only then does it take the old one's place.
  const std::string staged = m_saveFilePath + kStagedSuffix;
  // True when something other than a file, such as a folder, sits at the path. Finding this out
  // now stops the save before the item records are changed.
  const bool placeTaken = pel::files::pathTaken(m_saveFilePath) && !pel::files::fileExists(m_saveFilePath);
  if (placeTaken || !pel::files::writeNewDurably(staged, file)) {
    pel::log::error(pel::scratch_screen_log::kNotWritten, m_saveFilePath);
    return false;
  }
  // An own picture's record is its own, never the item save data.
  if (pel::selected_item::isOwn()) return pel::selected_item::placeOwnState(staged, m_saveFilePath);
  // A full copy taken before setSaveInfo changes the records, so that a failure further down can
  // put them back.
  const auto recordsBefore = util_SaveData::g_itemInfoStrArr;
  util_SaveData::setSaveInfo(util_SaveData::g_selectItemID);
  if (!util_SaveData::saveData()) {
    pel::log::error(pel::scratch_screen_log::kSaveDataNotWritten, m_saveFilePath);
    // The state file has not been touched yet, so what is undone here is the change to the records
    // in memory and the staged file.
    util_SaveData::g_itemInfoStrArr = recordsBefore;
    pel::files::deleteFile(staged);
    return false;
  }
  // This move is the step that replaces the earlier picture; until it succeeds the old file is
  // still in place.
  if (!pel::files::moveFile(staged, m_saveFilePath)) {
    pel::log::error(pel::scratch_screen_log::kNotWritten, m_saveFilePath);
    pel::files::deleteFile(staged);
    // The flag must not claim a file that is not there.
    if (util_SaveData::g_itemInfoStrArr != recordsBefore) {
      // Reached only when this save changed the records, as a first save may; they are then put
      // back in memory and written out again. Unchanged records already described the earlier
      // file, which still stands, so they need no second write.
      util_SaveData::g_itemInfoStrArr = recordsBefore;
      util_SaveData::saveData();
    }
    return false;
  }
  // The picture's bytes were flushed when the staged file was written; syncing the folder is about
  // the rename itself, which a power cut could otherwise undo.
  pel::files::syncFolderOf(m_saveFilePath);
  return true;
}

// Reads and decodes the whole file into local buffers before it touches the card, so both failure
// exits come while the old mask is still there.
void obj_ScratchUI::loadImg() {
  pel::TimeLapse::EndAnyReplay();
  ScratchCard* scratchCard = card("loadImg");
  if (!scratchCard) return;
  std::vector<std::uint8_t> file;
  if (!pel::files::readBytes(m_saveFilePath, file)) {
    pel::log::error(pel::scratch_screen_log::kNotRead, m_saveFilePath);
    return loadFailed();
  }
  std::vector<std::uint8_t> mask;
  int width = 0, height = 0;
  if (!pel::png::decodeRgba8(file, mask, width, height, stateLimits(*scratchCard))) {
    pel::log::error(pel::scratch_screen_log::kStateNotUsable, m_saveFilePath);
    return loadFailed();
  }
  // The order matters: a listener of onLoading still finds the old mask on the card, and one of
  // onLoaded finds the new one.
  pel::invokeAll(onLoading);
  scratchCard->SetScratchPixels(mask, width, height);
  pel::invokeAll(onLoaded);
  pel::Resources::unloadUnused();
  // Both failure exits return earlier, so a load that failed does not lead to an ad decision.
  if (m_obj_ScratchUISystem) m_obj_ScratchUISystem->onStartAd();
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, "obj_ScratchUI.m_obj_ScratchUISystem");
}

void obj_ScratchUI::loadFailed() {
  // The button follows what is there: this state cannot be loaded.
  show(m_loadBtn, false, "m_loadBtn");
  pel::invokeAll(onLoadFailed);
}

// Example: an imageSize of 1000.5 by 800 with a 500 by 400 mask gives limits of 1000, 800 and
// 800000 pixels. Raising each side to at least 1 first keeps a negative size away from the
// unsigned cast, where its result would be undefined, and keeps the limits above zero.
pel::png::DecodeLimits obj_ScratchUI::stateLimits(const ScratchCard& scratchCard) {
  // A saved state is a mask of the card, and no mask is larger than the
  // card's picture (or its current mask, whichever is larger).
  std::uint32_t width = static_cast<std::uint32_t>(std::max(scratchCard.imageSize.x, 1.0f));
  std::uint32_t height = static_cast<std::uint32_t>(std::max(scratchCard.imageSize.y, 1.0f));
  if (scratchCard.RenderTarget) {
    width = std::max(width, static_cast<std::uint32_t>(scratchCard.RenderTarget->width()));
    height = std::max(height, static_cast<std::uint32_t>(scratchCard.RenderTarget->height()));
  }
  // Widened to 64 bits before the multiplication, since two 32-bit sides can overflow: 70000 by
  // 70000 is 4.9 billion, more than 32 bits hold.
  return {width, height, std::uint64_t{width} * height};
}

ScratchCard* obj_ScratchUI::card(const char* what) {
  // Both pointers are checked here, so a caller that gets a card back can use CardManager without
  // a test of its own.
  if (CardManager && CardManager->Card) return CardManager->Card;
  pel::log::error(pel::scratch_screen_log::kFieldNotSet, std::string("obj_ScratchUI.CardManager or its Card (for ") + what + ")");
  return nullptr;
}

// The field's name is passed along because a null pointer cannot tell the log which reference is
// missing.
void obj_ScratchUI::show(pel::Object* object, bool shown, const char* field) {
  if (object) object->setActive(shown);
  else pel::log::error(pel::scratch_screen_log::kFieldNotSet, std::string("obj_ScratchUI.") + field);
}

std::shared_ptr<pel::Texture> obj_ScratchUI::spriteTexture(const std::string& path) {
  std::shared_ptr<pel::Sprite> sprite = pel::Resources::load<pel::Sprite>(path);
  return sprite ? sprite->texture() : nullptr;
}
