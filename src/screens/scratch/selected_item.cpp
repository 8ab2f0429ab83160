/*
 * Answers questions about the selected picture by sending each one to the own pictures' store or
 * to the item save data, depending on isOwn(). Nothing is cached: the id is read from
 * util_SaveData on every call, so a new selection takes effect at once. Callers must therefore not
 * change the selection halfway through a series of calls that belong together.
 */
#include "screens/scratch/selected_item.h"

#include "pictures/own_pictures.h"
#include "platform/log/log.h"
#include "platform/render/png.h"
#include "platform/render/sprite.h"
#include "platform/runtime/resources.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "state/saved_state.h"
#include "state/util_SaveData.h"

namespace pel::selected_item {

namespace {
std::int32_t id() { return util_SaveData::g_selectItemID; }
}  // namespace

bool isOwn() { return own::isOwnPicture(id()); }

std::shared_ptr<Texture> cover() {
  if (!isOwn()) {
    std::shared_ptr<Sprite> sprite = Resources::load<Sprite>("Surface/" + std::to_string(id()));
    return sprite ? sprite->texture() : nullptr;
  }
  std::vector<std::uint8_t> file;
  if (!files::readBytes(own::coverPath(id()), file)) {
    log::error("obj_ScratchUI: cannot read the own picture " + own::coverPath(id()));
    return nullptr;
  }
  return png::decodeTexture(file);
}

std::shared_ptr<Texture> lineWeights() {
  if (!isOwn()) {
    std::shared_ptr<Sprite> sprite = Resources::load<Sprite>("Surface/lines/" + std::to_string(id()));
    return sprite ? sprite->texture() : nullptr;
  }
  std::vector<std::uint8_t> file;
  // Missing line weights are a normal case, so unlike cover() this returns null without an error
  // line.
  if (!files::fileExists(own::linesPath(id())) || !files::readBytes(own::linesPath(id()), file)) return nullptr;
  return png::decodeTexture(file);
}

std::string statePath() {
  if (isOwn()) return own::statePath(id());
  return paths::dataFolder() + "/STex/st" + std::to_string(id()) + ".png";
}

bool hasSavedState() { return isOwn() ? own::find(id()).saved : util_SaveData::chkSaveInfo(id()) == 1; }

bool stateLoadable() {
  if (!isOwn()) return savedStateLoadable(id());
  std::vector<std::uint8_t> file;
  // The record is checked first, so a file that is not recorded as saved does not count, even if
  // it is whole.
  return own::find(id()).saved && files::readBytes(own::statePath(id()), file) && wholePng(file);
}

// Expects an own picture to be selected, as it does not check. The record is written before the
// file is moved: if the record fails, the old file is untouched, and if the move fails, the record
// can be taken back. On either failure the staged file is deleted.
bool placeOwnState(const std::string& staged, const std::string& path) {
  // Remembered for the failed move: if an earlier state was saved, its file is still in place and
  // the record must stay set.
  const bool wasSaved = own::find(id()).saved;
  if (!own::setSaved(id(), true)) {
    log::error("obj_ScratchUI: the own picture's list could not be written; " + path + " is left as it was");
    files::deleteFile(staged);
    return false;
  }
  if (!files::moveFile(staged, path)) {
    log::error("obj_ScratchUI: cannot write " + path);
    files::deleteFile(staged);
    if (!wasSaved) own::setSaved(id(), false);  // the record must not claim a file that is not there
    return false;
  }
  // The move changes the folder's entries, so the folder is synced too; the result does not affect
  // the return value.
  files::syncFolderOf(path);
  return true;
}

std::int32_t pattern() { return isOwn() ? own::find(id()).pattern : util_SaveData::chkPtnID(id()); }

void setPattern(std::int32_t ptnID) {
  if (isOwn()) {
    own::setPattern(id(), ptnID);
    return;
  }
  util_SaveData::setPtnID(id(), ptnID);
}

void writeRecords() {
  // Does nothing for an own picture, so callers need not tell the two kinds apart.
  if (!isOwn()) util_SaveData::saveData();
}

}  // namespace pel::selected_item
