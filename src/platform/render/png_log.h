// The PNG codec's log codes (see platform/log/log.h). The detail gives the
// sizes involved or the decoder's own reason.
#pragma once

#include "platform/log/log.h"

#define PEL_PNG_LOG(X)                                                   \
  X(kEncodeSizeMismatch, "encode got pixels that do not match the size") \
  X(kEncodeFailed, "encode failed")                                     \
  X(kDecodeEmpty, "decode of empty data")                               \
  X(kDecodeTooLarge, "decode refused a picture larger than can be used here") \
  X(kDecodeTooShort, "decode refused data too short for its size")      \
  X(kDecodeOutOfMemory, "decode ran out of memory")                     \
  X(kDecodeFailed, "decode failed")

namespace pel::png_log {
PEL_LOG_CODES("png", PEL_PNG_LOG)
}  // namespace pel::png_log
