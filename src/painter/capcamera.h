// capcamera: writes what its camera has rendered to "image.png".
//
// Attached to a camera's object. Take(callback) or setCapture(callback) arms
// it; the next time that camera has rendered, its post-render step copies the
// camera's pixels (the whole screen for a camera drawing to the screen: every
// camera drawn before it and itself, none after) into an 8-bit RGBA
// texture, encodes it as PNG, releases the texture and replaces the
// persistent data folder's "image.png" with it (through a temporary file and
// a rename, so the old picture is never appended to or half overwritten).
// Then it disarms and calls the stored callbacks, m_callback (setCapture)
// and then callback (Take), each once. Arming twice before a render captures
// once. When the picture cannot be read or written: an error line, it stays
// armed, and the next render tries again. Destroy() releases a texture still
// held and removes the component.
#pragma once

#include <functional>
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/readable_texture.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class capcamera : public pel::Component, public pel::PostRenderHandler {
 public:
  std::shared_ptr<pel::ReadableTexture> texture;
  bool capture = false;
  std::function<void()> callback;
  std::function<void()> m_callback;

  void Take(std::function<void()> done);
  void setCapture(std::function<void()> done);
  void Destroy();

  void onPostRender(pel::Camera& camera) override;

  static void describe(pel::TypeBuilder<capcamera>& t) { t.op("Destroy", &capcamera::Destroy); }
};
