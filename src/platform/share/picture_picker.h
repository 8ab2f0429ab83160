// The platform's picture chooser, for the player to bring in a photo or a
// drawing: in the browser a file input for pictures (accept="image/*"),
// one with capture for the camera on a phone. The picture it reads arrives
// later, through the app shell (pictures/pending_import.h), or not at all
// when the player cancels. The desktop has no chooser of its own: pictures
// come by dropping them on the window or by --import.
#pragma once

namespace pel::picker {

// Whether this platform has a chooser.
bool available();
// Opens the chooser (the camera when `camera`); false when there is none.
bool pickPicture(bool camera);

}  // namespace pel::picker
