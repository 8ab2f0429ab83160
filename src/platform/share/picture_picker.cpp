/*
 * Reports that there is no picture chooser and refuses every request.
 */
#include "platform/share/picture_picker.h"

namespace pel::picker {

bool available() { return false; }

bool pickPicture(bool) { return false; }

}  // namespace pel::picker
