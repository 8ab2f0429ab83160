/*
 * Holds the one shared Vibrator, constructed on the first vibrator() call.
 */
#include "platform/audio/vibrator.h"

namespace pel {

Vibrator& vibrator() {
  static Vibrator instance;
  return instance;
}

}  // namespace pel
