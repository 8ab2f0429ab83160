/*
 * Ties the scratch screen's component classes to the string names by which the runtime registry
 * knows them. The single function is a flat run of add calls that create no component. Each
 * class's own header is included because add is instantiated with the class itself, so a forward
 * declaration is not enough for code that needs its members.
 */
#include "screens/scratch/register_types.h"

#include "platform/runtime/registry.h"
#include "screens/scratch/obj_ScratchUI.h"
#include "screens/scratch/obj_ScratchUISystem.h"
#include "screens/scratch/obj_loadKakuninnPanel.h"
#include "screens/scratch/obj_ptnItemPanel.h"
#include "screens/scratch/obj_saveKakuninnPanel.h"
#include "screens/scratch/obj_selectPtnPanel.h"
#include "screens/scratch/artwork_export.h"
#include "screens/scratch/brush_preview.h"
#include "screens/scratch/film_export.h"
#include "screens/scratch/leave_panel.h"
#include "screens/scratch/progress_display.h"
#include "screens/scratch/scratch_sound.h"
#include "screens/scratch/scratch_vibration.h"
#include "screens/scratch/stroke_undo.h"
#include "screens/scratch/tile_picture.h"
#include "screens/scratch/time_lapse.h"
#include "screens/scratch/zoom_mode.h"

namespace pel {

void registerScratchScreenTypes() {
  // The name is a separate string, so renaming a class leaves it as it was, while changing the
  // string breaks a layout that still uses the old one.
  pel::Registry::add<obj_ScratchUI>("obj_ScratchUI");
  pel::Registry::add<obj_ScratchUISystem>("obj_ScratchUISystem");
  pel::Registry::add<obj_saveKakuninnPanel>("obj_saveKakuninnPanel");
  pel::Registry::add<obj_loadKakuninnPanel>("obj_loadKakuninnPanel");
  pel::Registry::add<obj_selectPtnPanel>("obj_selectPtnPanel");
  pel::Registry::add<obj_ptnItemPanel>("obj_ptnItemPanel");
  // From here on the classes are written with pel:: but registered without it: the name is
  // "ZoomMode", not "pel::ZoomMode".
  pel::Registry::add<pel::ZoomMode>("ZoomMode");
  pel::Registry::add<pel::StrokeUndo>("StrokeUndo");
  pel::Registry::add<pel::ProgressDisplay>("ProgressDisplay");
  pel::Registry::add<pel::ArtworkExport>("ArtworkExport");
  pel::Registry::add<pel::ScratchSound>("ScratchSound");
  pel::Registry::add<pel::TilePicture>("TilePicture");
  pel::Registry::add<pel::ScratchVibration>("ScratchVibration");
  pel::Registry::add<pel::TimeLapse>("TimeLapse");
  pel::Registry::add<pel::FilmExport>("FilmExport");
  pel::Registry::add<pel::BrushPreview>("BrushPreview");
  pel::Registry::add<pel::LeavePanel>("LeavePanel");
}

}  // namespace pel
