/*
 * Connects the app's vibrator to navigator.vibrate through two inline JavaScript functions; the
 * backend goes in only once the call is known to exist, so pelloriaVibrate needs no check of its
 * own.
 */
#include "app/web/web_vibration.h"

#include <emscripten.h>

#include <vector>

#include "platform/audio/vibrator.h"

namespace pel::app {
namespace {
// clang-format off
EM_JS(int, pelloriaCanVibrate, (), {
  return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// HEAP32 counts in 32-bit units, so the byte address is shifted right by 2: address 4096 is index
// 1024.
EM_JS(void, pelloriaVibrate, (const int* pattern, int count), {
  navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
// clang-format on
}  // namespace

bool installWebVibration() {
  if (pelloriaCanVibrate() == 0) return false;
  vibrator().install([](const std::vector<int>& pattern) {
    pelloriaVibrate(pattern.data(), static_cast<int>(pattern.size()));
  });
  return true;
}

}  // namespace pel::app
