// The browser's file input, opened by the page's script (picture_input.js).
#include <emscripten/emscripten.h>

#include "platform/share/picture_picker.h"

namespace pel::picker {

bool available() { return true; }

bool pickPicture(bool camera) {
  return EM_ASM_INT({ return Module.pelloriaPickPicture ? (Module.pelloriaPickPicture($0 !== 0), 1) : 0; },
                    camera ? 1 : 0) != 0;
}

}  // namespace pel::picker
