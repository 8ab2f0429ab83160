/*
 * Holds back a way out of the screen until unsaved work has been dealt with. A request goes
 * through ask, which either takes the way at once or keeps it in pending_ and shows the panel.
 * Save, Discard and Cancel hide the panel and empty pending_, and the first two pass the kept way
 * on to take. Whether a question is open is read from the object's own active flag.
 */
#include "screens/scratch/leave_panel.h"

#include <utility>

#include "platform/log/log.h"
#include "platform/runtime/object.h"
#include "screens/scratch/obj_ScratchUI.h"
#include "screens/scratch/obj_ScratchUISystem.h"
#include "screens/scratch/scratch_screen_log.h"

namespace pel {

void LeavePanel::describe(TypeBuilder<LeavePanel>& t) {
  t.field("ScratchUI", &LeavePanel::ScratchUI)
      .field("Flow", &LeavePanel::Flow)
      .op("ToGallery", &LeavePanel::ToGallery)
      .op("ToRestart", &LeavePanel::ToRestart)
      .op("Back", &LeavePanel::Back)
      .op("Save", &LeavePanel::Save)
      .op("Discard", &LeavePanel::Discard)
      .op("Cancel", &LeavePanel::Cancel);
}

bool LeavePanel::asking() const { return object().activeSelf(); }

void LeavePanel::ToGallery() { ask(Way::Gallery); }

void LeavePanel::ToRestart() { ask(Way::Restart); }

void LeavePanel::Back() {
  if (asking()) Cancel();
  else ask(Way::Restart);
}

void LeavePanel::Save() {
  object().setActive(false);
  // Emptied even if the save then fails, so a later answer cannot take an old way.
  const Way way = std::exchange(pending_, Way::None);
  if (!ScratchUI) {
    log::error(pel::scratch_screen_log::kFieldNotSet, "LeavePanel.ScratchUI on " + object().path());
    return;
  }
  if (ScratchUI->saveNow()) take(way);
}

void LeavePanel::Discard() {
  object().setActive(false);
  take(std::exchange(pending_, Way::None));
}

void LeavePanel::Cancel() {
  object().setActive(false);
  pending_ = Way::None;
}

void LeavePanel::ask(Way way) {
  if (!ScratchUI) {
    log::error(pel::scratch_screen_log::kFieldNotSet, "LeavePanel.ScratchUI on " + object().path());
    // With no ScratchUI there is nobody to ask about unsaved work: Gallery can still leave through
    // Flow, while Restart comes to nothing in take.
    return take(way);
  }
  if (!ScratchUI->hasUnsavedWork()) return take(way);
  pending_ = way;
  object().setActive(true);
}

void LeavePanel::take(Way way) {
  switch (way) {
    case Way::None:
      return;
    case Way::Gallery:
      if (Flow) Flow->onBack();
      else log::error(pel::scratch_screen_log::kFieldNotSet, "LeavePanel.Flow on " + object().path());
      return;
    case Way::Restart:
      if (ScratchUI) ScratchUI->Restart();
      return;
  }
}

}  // namespace pel
