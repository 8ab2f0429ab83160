/*
 * Records presses in onFrame() and paints them in draw(), which only reads the component's state.
 * The engine calls draw() through a render pass that onScreenOpen() adds and onDestroyed()
 * removes.
 */
#include "app/test_card.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/command_list.h"
#include "platform/render/graphics_context.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/screen.h"

namespace pel::app {

void app_TestCard::describe(TypeBuilder<app_TestCard>& t) {
  t.field("m_background", &app_TestCard::m_background)
      .field("m_alternate", &app_TestCard::m_alternate)
      .field("m_band", &app_TestCard::m_band)
      .field("m_marker", &app_TestCard::m_marker)
      .field("m_markerSize", &app_TestCard::m_markerSize);
}

void app_TestCard::onScreenOpen() {
  renderPass_ = Engine::current().addRenderPass(render_pass::kScene, [this] { draw(); });
}

void app_TestCard::onDestroyed() {
  // The pass's callback captures this, so it must not outlive the component. The engine may
  // already be gone, and id 0 means no pass was added.
  if (renderPass_ && Engine::exists()) Engine::current().removeRenderPass(renderPass_);
  renderPass_ = 0;
}

void app_TestCard::onFrame() {
  const Input& in = input();
  for (const Touch& t : in.touches()) {
    if (t.phase == TouchPhase::Began) {
      marker_ = t.position;
      ++presses_;
    }
  }
  if (in.mouseButtonDown(0)) {
    marker_ = in.mousePosition();
    ++presses_;
  }
}

void app_TestCard::draw() const {
  if (!GraphicsContext::current()) return;
  const int w = screen::width(), h = screen::height();
  CommandList list("test card");
  // The parity of the count picks the colour, so two presses in one frame leave it as it was.
  list.clearRect(0, 0, w, h, presses_ % 2 ? m_alternate : m_background);
  // With h = 720 the bands start at 90, 270, 450 and 630.
  for (int band = 1; band < 8; band += 2) list.clearRect(0, band * h / 8, w, h / 8, m_band);
  if (marker_) {
    // A press at x = 100.7 with size 40 gives a left edge of 80.
    const int x = static_cast<int>(std::floor(marker_->x)) - m_markerSize / 2;
    const int y = static_cast<int>(std::floor(marker_->y)) - m_markerSize / 2;
    list.clearRect(x, y, m_markerSize, m_markerSize, m_marker);
  }
  list.execute();
}

}  // namespace pel::app
