// ArtworkExport: the scratch screen's "Export": the picture as the player
// made it (composeArtwork: the pattern of Pattern seen through Card's mask,
// the cover where it is left) at the mask's full resolution, with no UI and
// no banner, written as "artwork.png" in the data folder (through a
// temporary file and a rename) and handed to the share sheet with the
// screen's share text and this app's store link, named after the picture
// and the time where it is kept under a name (share/share_name.h: "<id>-
// artwork"); Toast (optional) then says so as after a share. Faults (no card, no pattern, a file that cannot be
// written, a share sheet that cannot take it) are one error line, no share,
// and "Failed to save data" on Message (optional), as a failed share says.
#pragma once

#include <string>

#include "platform/render/sprite_renderer.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class ScratchCard;
class obj_msgPanel;
class obj_toast;

namespace pel {

inline constexpr const char* kArtworkFileName = "artwork.png";

class ArtworkExport : public Component {
 public:
  ScratchCard* Card = nullptr;
  SpriteRenderer* Pattern = nullptr;
  obj_toast* Toast = nullptr;
  obj_msgPanel* Message = nullptr;

  static void describe(TypeBuilder<ArtworkExport>& t);

  // Writes and shares the artwork (nothing shared after an error line).
  void Export();
  // "<data folder>/artwork.png" of the data folder in force.
  static std::string artworkPath();

 private:
  // The share's outcome on the screen.
  void tell(bool exported);
};

}  // namespace pel
