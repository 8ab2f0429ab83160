/*
 * Prepares the surroundings of the scratch screen tests and drives the screen through queued input
 * frames. The constructor registers the types and sets the resource roots, SetUp() makes a fresh
 * engine, and open() must run before the helpers can find objects. Strokes start as fractions of
 * the card, which cardPoint() turns into screen points through the main camera and drag() sends as
 * one touch. The mask readers then look at the card's render target. Lookups go to the current
 * scene on each call, so they still hold after a second open().
 */
#include "scratch_fixture.h"

#include <nlohmann/json.hpp>

#include "ads/register_types.h"
#include "engine/register_types.h"
#include "panels/register_types.h"
#include "platform/render/camera.h"
#include "platform/render/register_types.h"
#include "platform/render/scene_drawing.h"
#include "platform/runtime/object.h"
#include "platform/runtime/random.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/screen.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/ui/register_types.h"
#include "screens/scratch/register_types.h"
#include "support/ui_input.h"
#include "view/register_types.h"

namespace scratch_test {

// ads_ takes pointers to network_ and video_, so the header must keep declaring both before it:
// members are built in declaration order and destroyed in reverse.
ScratchScreenTest::ScratchScreenTest() : ads_(&network_, &video_) {
  pel::registerRenderTypes();
  pel::registerUiTypes();
  pel::registerViewTypes();
  pel::registerEngineTypes();
  pel::registerAdsTypes();
  pel::registerPanelTypes();
  pel::registerScratchScreenTypes();
  oldRoots_ = pel::paths::resourceRoots();
  // The temporary root goes ahead of the built-in ones; the old list was kept above for the
  // destructor to put back.
  std::vector<std::string> roots{roots_.path()};
  for (const std::string& root : pel::paths::builtInResourceRoots()) roots.push_back(root);
  pel::paths::setResourceRoots(roots);
  pel::files::createFolder(roots_.file("scenes"));
  pel::files::writeText(roots_.file("scenes/S_Main.json"), R"({"objects": []})");
  util_SaveData::g_selectItemID = 100000;
  util_SaveData::g_itemInfoStrArr = util_SaveData::defaultRecords();
  util_SaveData::g_isFirstAcc = 0;
}

ScratchScreenTest::~ScratchScreenTest() { pel::paths::setResourceRoots(oldRoots_); }

void ScratchScreenTest::SetUp() {
  GlTest::SetUp();
  ASSERT_TRUE(pel::test::glContext().resize(kScreenWidth, kScreenHeight));
  pel::screen::setSize(kScreenWidth, kScreenHeight);
  pel::random::clearScript();
  pel::input().reset();
  pel::input().setTouchSupported(true);
  pel::setShareSheet(&shares_);
  engine_ = std::make_unique<pel::Engine>();
  pel::attachInput(*engine_);
  pel::installSceneDrawing(*engine_);
}

void ScratchScreenTest::TearDown() {
  // The engine and the cached resources go before GlTest::TearDown(), while the GL context is
  // still there to free what they hold.
  engine_.reset();
  pel::Resources::clear();
  pel::setShareSheet(nullptr);
  pel::input().reset();
  pel::random::clearScript();
  pel::screen::setSize(pel::test::kGlScreenSize, pel::test::kGlScreenSize);
  GlTest::TearDown();
}

void ScratchScreenTest::open() {
  ASSERT_TRUE(engine_->openSceneNow("S_fingerEdit"));
  frame();
}

void ScratchScreenTest::frame(int count) {
  for (int i = 0; i < count; ++i) engine_->runFrame(1.0 / 60.0);
}

void ScratchScreenTest::tap(const std::string& path) {
  ASSERT_TRUE(shown(path)) << path << " is not shown";
  pel::test::tapObject(*engine_, path);
}

void ScratchScreenTest::drag(const std::vector<glm::vec2>& points) {
  ASSERT_GE(points.size(), 2u);
  // The first point is sent twice, as Began and again as Moved, so three points make five touches:
  // one Began, three Moved and one Ended.
  pel::test::touchFrame(*engine_, pel::TouchPhase::Began, points.front());
  for (const glm::vec2& p : points) pel::test::touchFrame(*engine_, pel::TouchPhase::Moved, p);
  pel::test::touchFrame(*engine_, pel::TouchPhase::Ended, points.back());
}

void ScratchScreenTest::strokeAcross(float v, float fromU, float toU) {
  std::vector<glm::vec2> points;
  for (int i = 0; i <= 8; ++i) points.push_back(cardPoint(fromU + (toU - fromU) * i / 8.0f, v));
  drag(points);
}

void ScratchScreenTest::pressBackKey() {
  pel::InputFrame down;
  down.keysHeld.insert(pel::Key::Escape);
  pel::input().queue(down);
  frame();
  pel::input().queue(pel::InputFrame{});
  frame();
}

glm::vec2 ScratchScreenTest::cardPoint(float u, float v) {
  pel::Object* surface = object("SpriteCard");
  pel::Camera* camera = pel::Camera::main();
  if (!surface || !camera) {
    // ASSERT_* cannot be used in a function that returns a value, so the failure is recorded and
    // the test goes on with the point (0, 0).
    ADD_FAILURE() << "no card surface or main camera";
    return glm::vec2(0.0f);
  }
  const glm::vec2 size = card()->boundsSize;
  // The surface's position is taken as the card's centre, so u = 0.5 adds nothing and u = 0 goes
  // half a width to the left.
  const glm::vec3 world = surface->transform().position() + glm::vec3((u - 0.5f) * size.x, (v - 0.5f) * size.y, 0.0f);
  return glm::vec2(camera->worldToScreenPoint(world));
}

std::vector<int> ScratchScreenTest::mask() {
  std::vector<int> red;
  for (const glm::u8vec4& p : readPixels(card()->RenderTarget)) red.push_back(p.r);
  return red;
}

int ScratchScreenTest::maskAt(float u, float v) {
  const auto& target = card()->RenderTarget;
  // Scaling by width - 1 keeps u = 1 on the last column: a width of 100 gives column 99, and u =
  // 0.5 gives 49 after truncation.
  return pixel(target, static_cast<int>(u * (target->width() - 1)), static_cast<int>(v * (target->height() - 1))).r;
}

bool ScratchScreenTest::allZero(const std::vector<int>& values) {
  for (int v : values)
    if (v != 0) return false;
  // An empty list gives false, so a mask without pixels is not taken for a clean one.
  return !values.empty();
}

ScratchCard* ScratchScreenTest::card() {
  auto* manager = engine_->scene() ? engine_->scene()->findFirst<ScratchCardManager>(true) : nullptr;
  return manager ? manager->Card : nullptr;
}

obj_ScratchUI* ScratchScreenTest::ui() {
  return engine_->scene() ? engine_->scene()->findFirst<obj_ScratchUI>(true) : nullptr;
}

obj_ScratchUISystem* ScratchScreenTest::flow() {
  return engine_->scene() ? engine_->scene()->findFirst<obj_ScratchUISystem>(true) : nullptr;
}

pel::Object* ScratchScreenTest::object(const std::string& path) {
  return engine_->scene() ? engine_->scene()->find(path) : nullptr;
}

bool ScratchScreenTest::shown(const std::string& path) {
  pel::Object* o = object(path);
  return o && o->activeInHierarchy();
}

std::string ScratchScreenTest::sceneName() { return engine_->scene() ? engine_->scene()->name() : ""; }

std::shared_ptr<pel::Texture> ScratchScreenTest::spriteTexture(const std::string& path) {
  auto sprite = pel::Resources::load<pel::Sprite>(path);
  return sprite ? sprite->texture() : nullptr;
}

std::string ScratchScreenTest::stateFile() {
  return pel::paths::dataFolder() + "/STex/st" + std::to_string(util_SaveData::g_selectItemID) + ".png";
}

int ScratchScreenTest::videoLoads() const {
  return static_cast<int>(video_.callsOf(pel::ads::testing::VideoCall::Kind::Load, "Interstitial_Android").size());
}

}  // namespace scratch_test
