// Pictures the desktop shell brings in (a file dropped on the window, the
// --import option): the file is decoded with the limits of
// platform/render/picture_decode.h and offered to the gallery
// (pictures/pending_import.h), as its pixels or as the message why it
// cannot be used. One info line names the file and the outcome.
#pragma once

#include <string>

namespace pel::app {

void importPictureFile(const std::string& path);

}  // namespace pel::app
