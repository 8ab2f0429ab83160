/*
 * Turns an armed flag into one PNG file at the camera's next post-render step. Take() and
 * setCapture() share the flag and the texture but keep separate callbacks, so one picture can
 * answer both; a second call to the same one replaces its callback.
 */
#include "painter/capcamera.h"

#include <cstdint>
#include <vector>

#include "painter/painter_log.h"
#include "platform/render/png.h"
#include "platform/runtime/object.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

void capcamera::Take(std::function<void()> done) {
  texture.reset();
  capture = true;
  callback = std::move(done);
}

void capcamera::setCapture(std::function<void()> done) {
  texture.reset();
  capture = true;
  m_callback = std::move(done);
}

void capcamera::Destroy() {
  texture.reset();
  destroySelf();
}

void capcamera::onPostRender(pel::Camera& camera) {
  if (!capture) return;
  const std::string path = pel::paths::dataFolder() + "/image.png";
  const int width = camera.pixelWidth(), height = camera.pixelHeight();
  texture = pel::ReadableTexture::create(width, height, pel::TextureFormat::RGBA8);
  if (!texture->readPixels(0, 0, width, height, 0, 0)) {
    texture.reset();
    pel::log::error(pel::painter_log::kCaptureUnreadable, std::to_string(width) + " x " + std::to_string(height) +
                                                             " of camera " + camera.object().name());
    return;
  }
  texture->apply();
  const std::vector<std::uint8_t> file = pel::png::encode(*texture);
  texture.reset();
  if (file.empty() || !pel::files::replaceAtomically(path, file)) {
    pel::log::error(pel::painter_log::kCaptureNotWritten, path);
    return;
  }
  capture = false;
  // Both members are emptied before either callback runs, so a callback can arm the next capture
  // without losing what it stored. A moved-from std::function has an unspecified state, hence the
  // explicit nullptr.
  std::function<void()> first = std::move(m_callback), second = std::move(callback);
  m_callback = nullptr;
  callback = nullptr;
  if (first) first();
  if (second) second();
}
