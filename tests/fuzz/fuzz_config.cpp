// Fuzzes the app configuration with arbitrary file texts. Whatever the text
// holds, applying it must not throw or crash, and every number it leaves in
// the configuration must be finite and within its setting's range.
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/config.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pel::log::setEcho(false);
  return 0;
}

namespace {
bool share(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }
bool amount(float v) { return std::isfinite(v) && v >= 0.0f; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  pel::app::AppConfig config;
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  if (pel::app::applyConfigText("fuzz.json", text, config) < 0) std::abort();
  const auto& ads = config.testAds;
  if (!share(ads.fillRate) || !share(ads.showFailureRate) || !amount(ads.latencySeconds) ||
      !amount(ads.rewardedSeconds) || !share(config.deployment.autoRevealAt))
    std::abort();
  if (config.firstScreen.empty()) std::abort();
  return 0;
}
