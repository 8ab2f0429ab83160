// Every screen of the app at every screen size we ship for, checked the way
// a thumb meets it: each control (every object with a component that hears
// pointer presses, clicks or drags: buttons, sliders, pointer relays, swipe
// areas, whatever a screen adds) is at least 44 x 44 CSS pixels where it
// can be hit, every text at least 11 CSS pixels high, each shown control
// lies on the screen and clear of the others, and on screens with a picture
// in view (a ViewFit) nothing that takes input, nor the banner, covers it.
// Controls are found by walking the open screen, hidden ones included; the
// hidden panels are shown one at a time for the checks among their own
// controls. Window sizes count one pixel as a CSS pixel; phone sizes are
// CSS sizes at a device pixel ratio of 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/local/ad_layout.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/geometry.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/layout.h"
#include "platform/runtime/object.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_vertex.h"
#include "screens/scratch/obj_saveKakuninnPanel.h"
#include "screens/scratch/zoom_mode.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"
#include "view/view_fit.h"

namespace pel::test {
namespace {

constexpr float kMinTarget = 44.0f;  // CSS pixels
constexpr float kMinText = 11.0f;    // CSS pixels
constexpr float kSlack = 0.5f;       // screen pixels

struct Size {
  int width, height;  // CSS pixels
  int ratio;          // device pixels per CSS pixel
  int pixelWidth() const { return width * ratio; }
  int pixelHeight() const { return height * ratio; }
  friend void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height << "@" << s.ratio; }
};

bool takesInput(const Component& c) {
  return dynamic_cast<const PointerDownHandler*>(&c) || dynamic_cast<const PointerClickHandler*>(&c) ||
         dynamic_cast<const DragHandler*>(&c) || dynamic_cast<const PointerUpHandler*>(&c);
}

bool isControl(const Object& o) {
  return std::any_of(o.components().begin(), o.components().end(), [](const auto& c) { return takesInput(*c); });
}

Rect screenRectOf(RectTransform& r) { return r.screenRect(r.eventCamera()); }

Rect unite(const Rect& a, const Rect& b) {
  if (a.width <= 0.0f && a.height <= 0.0f) return b;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// Where a control can be hit: its hit graphics and those of its children
// that are not controls of their own.
void collectHitArea(Object& o, const Object& control, Rect& area) {
  if (&o != &control && isControl(o)) return;
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget)
      if (RectTransform* r = g->rectTransform()) area = unite(area, screenRectOf(*r));
  for (const auto& child : o.children()) collectHitArea(*child, control, area);
}

Rect hitArea(Object& control) {
  Rect area{0, 0, 0, 0};
  collectHitArea(control, control, area);
  return area;
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() - kSlack && b.x < a.xMax() - kSlack && a.y < b.yMax() - kSlack && b.y < a.yMax() - kSlack;
}
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMax() <= outer.yMax() + kSlack;
}
bool isAncestor(const Object& a, const Object& b) {
  for (const Object* o = b.parent(); o; o = o->parent())
    if (o == &a) return true;
  return false;
}
std::string describe(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) +
         " x " + std::to_string(int(r.height)) + ")";
}

class ScreenLayout : public GlTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    app::registerAllTypes();
    input().reset();
    engine_ = std::make_unique<Engine>();
    attachInput(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    Resources::clear();
    input().reset();
    screen::setSize(kGlScreenSize, kGlScreenSize);
    GlTest::TearDown();
  }

  void open(const std::string& name) {
    const Size s = GetParam();
    screen::setSize(s.pixelWidth(), s.pixelHeight());
    ASSERT_TRUE(engine_->openSceneNow(name));
    engine_->runFrame(1.0 / 60.0);
    engine_->runFrame(1.0 / 60.0);
  }

  // The controls of the screen (shownOnly: the shown ones but those lying
  // under a surface that is no control, such as a panel drawn over them).
  std::vector<Object*> controls(bool shownOnly) {
    std::vector<Object*> found;
    std::vector<Object*> stack;
    for (const auto& root : engine_->scene()->roots()) stack.push_back(root.get());
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (shownOnly && !o->activeInHierarchy()) continue;
      if (isControl(*o) && o->getComponent<RectTransform>() && (!shownOnly || reachable(*o))) found.push_back(o);
      for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return found;
  }

  // The control a press in the middle of `control` reaches: itself, another
  // one over it, or none (a surface that is no control lies over it).
  static const Object* controlOver(Object& control) {
    const Rect area = hitArea(control);
    const Graphic* hit = raycastUi({area.x + area.width * 0.5f, area.y + area.height * 0.5f}).graphic;
    for (const Object* o = hit ? &hit->object() : nullptr; o; o = o->parent())
      if (isControl(*o)) return o;
    return nullptr;
  }
  static bool reachable(Object& control) { return controlOver(control) != nullptr; }
  // A control wholly under another (the button that stands in for it while
  // a panel is shown): no press reaches it, so no overlap either.
  static bool hiddenUnder(Object& inner, Object& outer) {
    return inside(hitArea(inner), hitArea(outer)) && controlOver(inner) == &outer;
  }

  // Shown controls lie on the screen and clear of each other (a control
  // inside another, such as a tile on a swipe area, is the inner one's).
  void expectApart(const std::vector<Object*>& shown, const std::string& what) {
    const Rect screenRect{0, 0, float(screen::width()), float(screen::height())};
    for (size_t i = 0; i < shown.size(); ++i) {
      const Rect a = hitArea(*shown[i]);
      EXPECT_TRUE(inside(a, screenRect)) << what << ": " << shown[i]->path() << " " << describe(a) << " leaves the screen";
      if (inside(screenRect, a)) continue;  // a backdrop that closes its panel
      for (size_t j = i + 1; j < shown.size(); ++j) {
        if (isAncestor(*shown[i], *shown[j]) || isAncestor(*shown[j], *shown[i])) continue;
        if (inside(screenRect, hitArea(*shown[j]))) continue;
        if (hiddenUnder(*shown[i], *shown[j]) || hiddenUnder(*shown[j], *shown[i])) continue;
        const Rect b = hitArea(*shown[j]);
        EXPECT_FALSE(overlap(a, b)) << what << ": " << shown[i]->path() << " " << describe(a) << " overlaps "
                                    << shown[j]->path() << " " << describe(b);
      }
    }
  }

  // Where the screen's picture (its ViewFit's) is drawn, if it has one.
  std::optional<Rect> pictureOnScreen() {
    ViewFit* fit = engine_->scene()->findFirst<ViewFit>();
    if (!fit || !fit->View || !fit->Picture) return std::nullopt;
    const Bounds box = fit->Picture->bounds();
    const glm::vec3 a = fit->View->worldToScreenPoint(box.min()), b = fit->View->worldToScreenPoint(box.max());
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  static Rect bannerOnScreen() {
    const ads::PixelRect banner =
        ads::bannerRect(ads::AdSize::banner(), ads::AdPosition::Top, screen::width(), screen::height());
    return {banner.x, banner.y, banner.width, banner.height};
  }

  std::unique_ptr<Engine> engine_;
  TempDataFolder data_;
};

TEST_P(ScreenLayout, EveryControlIsBigEnoughForAThumbAndEveryTextReadable) {
  const Size s = GetParam();
  const float ratio = float(s.ratio);
  for (const std::string& name : sceneNames()) {
    SCOPED_TRACE(name);
    open(name);
    if (HasFatalFailure()) return;
    for (Object* control : controls(false)) {
      const Rect area = hitArea(*control);
      EXPECT_GE(area.width / ratio, kMinTarget - 0.01f) << control->path() << " is too narrow to hit";
      EXPECT_GE(area.height / ratio, kMinTarget - 0.01f) << control->path() << " is too low to hit";
    }
    for (const auto& root : engine_->scene()->roots())
      for (Text* text : root->getComponentsInChildren<Text>(true)) {
        RectTransform* r = text->rectTransform();
        if (!r || text->text.empty() || r->rect().height <= 0.0f) continue;
        const float pixelsPerUnit = screenRectOf(*r).height / r->rect().height;
        EXPECT_GE(float(text->fontSize) * pixelsPerUnit / ratio, kMinText - 0.01f)
            << text->object().path() << " (\"" << text->text << "\") is too small to read";
      }
  }
}

TEST_P(ScreenLayout, ShownControlsStayOnTheScreenApartAndOffThePicture) {
  for (const std::string& name : sceneNames()) {
    SCOPED_TRACE(name);
    open(name);
    if (HasFatalFailure()) return;
    const std::vector<Object*> shown = controls(true);
    expectApart(shown, "as opened");

    if (const std::optional<Rect> shownPicture = pictureOnScreen()) {
      const Rect picture = *shownPicture;
      EXPECT_TRUE(inside(picture, {0, 0, float(screen::width()), float(screen::height())}))
          << "the picture " << describe(picture) << " leaves the screen";
      EXPECT_GT(picture.height, 0.3f * float(screen::height())) << "the picture keeps a good part of the screen";
      for (Object* control : shown) {
        const Rect area = hitArea(*control);
        if (inside(picture, area)) continue;  // a surface under the whole picture (a swipe area)
        EXPECT_FALSE(overlap(area, picture)) << control->path() << " " << describe(area) << " covers the picture "
                                             << describe(picture);
      }
      if (engine_->scene()->find("Canvas/BannerArea")) {
        EXPECT_FALSE(overlap(picture, bannerOnScreen())) << "the banner covers the picture";
      }
    }

    // Each hidden panel of the canvas, shown alone over the screen.
    Object* canvas = engine_->scene()->find("Canvas");
    if (!canvas) continue;
    for (const auto& child : canvas->children()) {
      if (child->activeSelf()) continue;
      std::vector<Object*> inPanel;
      child->setActive(true);
      for (Object* control : controls(true))
        if (control == child.get() || isAncestor(*child, *control)) inPanel.push_back(control);
      expectApart(inPanel, child->name());
      child->setActive(false);
    }
  }
}

// Where a text's glyphs are drawn on the screen: the box of its glyph quads.
Rect inkOf(Text& text) {
  RectTransform& transform = *text.rectTransform();
  std::vector<UiVertex> quads;
  text.buildMesh(quads);
  if (quads.empty()) return {0, 0, 0, 0};
  const Rect local = transform.rect(), onScreen = screenRectOf(transform);
  glm::vec2 lo = quads[0].position, hi = lo;
  for (const UiVertex& v : quads) {
    lo = glm::min(lo, glm::vec2(v.position));
    hi = glm::max(hi, glm::vec2(v.position));
  }
  const float sx = onScreen.width / local.width, sy = onScreen.height / local.height;
  return {onScreen.x + (lo.x - local.x) * sx, onScreen.y + (lo.y - local.y) * sy, (hi.x - lo.x) * sx, (hi.y - lo.y) * sy};
}

// Each hidden panel of the canvas, shown alone: its texts (a title, a
// message), where their glyphs are drawn, lie clear of its buttons, so no
// line of one runs under the other.
// A text inside a control (a button's label) is that control's. A panel
// that lays itself out as it opens (the save panel) is opened so.
TEST_P(ScreenLayout, APanelsTextsStayClearOfItsButtons) {
  for (const std::string& name : sceneNames()) {
    SCOPED_TRACE(name);
    open(name);
    if (HasFatalFailure()) return;
    Object* canvas = engine_->scene()->find("Canvas");
    if (!canvas) continue;
    const Rect screenRect{0, 0, float(screen::width()), float(screen::height())};
    for (const auto& panel : canvas->children()) {
      if (panel->activeSelf()) continue;
      // The save panel sizes its window for the note it shows as it opens.
      if (auto* save = panel->getComponent<obj_saveKakuninnPanel>())
        save->openPanl();
      else
        panel->setActive(true);
      std::vector<Object*> buttons;
      for (Object* control : controls(true))
        if (isAncestor(*panel, *control) && !inside(screenRect, hitArea(*control))) buttons.push_back(control);
      std::vector<Object*> stack{panel.get()};
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || isControl(*o)) continue;
        for (const auto& child : o->children()) stack.push_back(child.get());
        Text* text = o->getComponent<Text>();
        if (!text || text->text.empty()) continue;
        const Rect area = inkOf(*text);
        if (area.width <= 0.0f) continue;
        for (Object* button : buttons) {
          const Rect hit = hitArea(*button);
          EXPECT_FALSE(overlap(area, hit)) << panel->name() << ": the text " << o->path() << " " << describe(area)
                                           << " runs under " << button->path() << " " << describe(hit);
        }
      }
      panel->setActive(false);
    }
  }
}

// The toast ("Saved", "Shared") of a screen with a picture in view, shown,
// lies on the screen clear of the picture and the banner, and of every control but those of the brush
// size row, which it may lie over for the seconds it shows (it takes no
// presses): the tool rows beside the picture (Export, Replay, ...) stay in
// view, and in zoom mode (an export or a film may end there) the zoom slider
// and buttons too.
TEST_P(ScreenLayout, AToastSitsClearOfThePictureTheBannerAndTheTools) {
  for (const std::string& name : sceneNames()) {
    SCOPED_TRACE(name);
    open(name);
    if (HasFatalFailure()) return;
    Object* toast = engine_->scene()->find("Canvas/Toast");
    const std::optional<Rect> picture = pictureOnScreen();
    if (!toast || !picture) continue;
    toast->setActive(true);
    engine_->runFrame(1.0 / 60.0);
    const Rect area = screenRectOf(*toast->getComponent<RectTransform>());
    EXPECT_TRUE(inside(area, {0, 0, float(screen::width()), float(screen::height())}))
        << "the toast " << describe(area) << " leaves the screen";
    EXPECT_FALSE(overlap(area, *picture)) << "the toast " << describe(area) << " covers the picture " << describe(*picture);
    if (engine_->scene()->find("Canvas/BannerArea")) {
      EXPECT_FALSE(overlap(area, bannerOnScreen())) << "the toast " << describe(area) << " covers the banner";
    }
    const auto expectClearOfTheControls = [&](const char* state) {
      for (Object* control : controls(true)) {
        bool brushRow = false;
        for (const Object* o = control; o && !brushRow; o = o->parent()) brushRow = o->name() == "BrushRow";
        if (brushRow || control == toast || isAncestor(*toast, *control)) continue;
        const Rect hit = hitArea(*control);
        if (inside(area, hit)) continue;  // a surface it lies on (a swipe area)
        EXPECT_FALSE(overlap(area, hit)) << state << ": the toast " << describe(area) << " covers " << control->path()
                                         << " " << describe(hit);
      }
    };
    expectClearOfTheControls("as opened");
    if (ZoomMode* zoom = engine_->scene()->findFirst<ZoomMode>()) {
      zoom->toggle();
      engine_->runFrame(1.0 / 60.0);
      ASSERT_TRUE(zoom->isOn());
      expectClearOfTheControls("in zoom mode");
      zoom->toggle();
    }
    toast->setActive(false);
  }
}

// The toast draws under every panel (a hidden part of the canvas with a
// control in it: the settings, save, leave panels, the message panel): a
// panel that opens while a toast shows lies over it whole, where the toast's
// band crosses the panel's window (on its side: the settings' rows).
TEST_P(ScreenLayout, AToastDrawsUnderEveryPanel) {
  for (const std::string& name : sceneNames()) {
    SCOPED_TRACE(name);
    open(name);
    if (HasFatalFailure()) return;
    Object* canvas = engine_->scene()->find("Canvas");
    Object* toast = engine_->scene()->find("Canvas/Toast");
    if (!canvas || !toast) continue;
    bool toastDrawn = false;
    for (const auto& child : canvas->children()) {
      if (child.get() == toast) {
        toastDrawn = true;
        continue;
      }
      if (child->activeSelf()) continue;
      child->setActive(true);
      const std::vector<Object*> shown = controls(true);
      const bool panel = std::any_of(shown.begin(), shown.end(), [&](Object* c) { return isAncestor(*child, *c); });
      child->setActive(false);
      EXPECT_FALSE(panel && !toastDrawn) << "the toast draws over " << child->path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout,
                         ::testing::Values(Size{540, 960, 1}, Size{1080, 1920, 1}, Size{768, 1024, 1},
                                           Size{960, 540, 1}, Size{360, 640, 3}, Size{390, 844, 3},
                                           Size{412, 915, 3}, Size{844, 390, 3}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "at" +
                                  std::to_string(info.param.ratio);
                         });

}  // namespace
}  // namespace pel::test
