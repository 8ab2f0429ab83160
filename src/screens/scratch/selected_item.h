// The records of the picture on the scratch screen (util_SaveData's
// g_selectItemID), whether it is one of the shipped pictures or one of the
// player's own (pictures/own_pictures.h). The scratch screen asks here
// instead of the item save data, so an own picture has everything a shipped
// one has while the item save data never hears of it:
//  - a shipped picture: cover "Surface/<id>" (line weights
//    "Surface/lines/<id>"), state "/STex/st<id>.png", its
//    record in util_SaveData (isImgSave, ptnID), written by saveData;
//  - an own picture: cover "own/<id>.png" (line weights
//    "own/<id>_lines.png"), state "own/st<id>.png", its
//    entry in the own pictures' list, written at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pel {
class Texture;
}  // namespace pel

namespace pel::selected_item {

bool isOwn();
// The cover picture's texture, or null after an error line.
std::shared_ptr<Texture> cover();
// The cover's line weights ("Surface/lines/<id>", own/<id>_lines.png), or
// null when there are none (the progress then measures the whole card).
std::shared_ptr<Texture> lineWeights();
// Full path of the scratch state file.
std::string statePath();
// Whether the records say a scratch state was saved.
bool hasSavedState();
// Whether that state is there to load: recorded, and its file a whole PNG
// (state/saved_state.h).
bool stateLoadable();
// An own picture's save, its last steps: records the saved state, then puts
// the state written at `staged` in place of `path`; false after an error
// line when either fails, the records then as they were.
bool placeOwnState(const std::string& staged, const std::string& path);
// The background pattern's id.
std::int32_t pattern();
// Makes `ptnID` the pattern (a shipped picture's in memory until writeRecords).
void setPattern(std::int32_t ptnID);
// Writes a shipped picture's records (util_SaveData::saveData); an own
// picture's were written when they changed.
void writeRecords();

}  // namespace pel::selected_item
