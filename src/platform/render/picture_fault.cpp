/*
 * Gives each fault its fixed English message for the player.
 */
#include "platform/render/picture_fault.h"

namespace pel::picture {

const char* faultText(Fault fault) {
  switch (fault) {
    case Fault::None: return "";
    case Fault::NotAPicture: return "This file is not a picture that can be used. Choose a PNG or JPEG picture.";
    case Fault::Damaged: return "This picture is damaged or incomplete and cannot be read.";
    // The 50 MB is written out and matches the default Limits::maxFileBytes; changing that limit
    // means changing this text.
    case Fault::FileTooLarge: return "This file is larger than 50 MB. Choose a smaller picture.";
    case Fault::TooManyPixels: return "This picture has too many pixels to be used.";
    case Fault::Animated: return "Animated pictures cannot be used. Choose a still picture.";
    case Fault::Cmyk: return "This picture uses print colours (CMYK). Save it in RGB colours and try again.";
    case Fault::DeepColour: return "This picture has more than 8 bits per colour. Save it with 8 bits and try again.";
    case Fault::Unreadable: return "This file could not be read.";
  }
  // Reached only by a value outside the enum. Without a default case, compilers can warn when a
  // new fault has no message.
  return "";
}

}  // namespace pel::picture
