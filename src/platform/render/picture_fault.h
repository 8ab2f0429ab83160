// Why a picture the player brings in cannot be used, and the message that
// tells them. Shared by the desktop's decoder (picture_decode.h) and the
// browser's import, which decodes with the browser and checks the same limits.
#pragma once

namespace pel::picture {

enum class Fault {
  None,
  NotAPicture,   // neither PNG nor JPEG
  Damaged,       // a PNG or JPEG that does not decode whole
  FileTooLarge,  // more bytes than maxFileBytes
  TooManyPixels, // beyond maxPixels, or a side beyond maxSide
  Animated,      // an animated PNG
  Cmyk,          // a CMYK or YCCK JPEG
  DeepColour,    // more than 8 bits a channel
  Unreadable,    // the file could not be read
};

// The message shown to the player for a fault ("" for None).
const char* faultText(Fault fault);

}  // namespace pel::picture
