// Engine: the open screen, the frame loop and the facilities every component
// reaches through it (clock, frame counter, delayed calls, tasks).
//
// One frame (runFrame):
//   1. apply a pending screen load: the old screen's components get their
//      destroyed hook and its tasks and delayed calls are dropped (the app's
//      own tasks, started with startAppTask, stay); the new
//      screen is built, created hooks run in layout order, then screen-open
//      hooks of the shown components;
//   2. poll input (the hook the input facade installs);
//   3. frame ticks in layout order (a component shown for the first time
//      gets its screen-open hook just before its first tick);
//   4. due delayed calls, in the order they fall due;
//   5. resume frame tasks;
//   6. render passes, in ascending order (render_pass below: cameras, UI,
//      the fade between screens, overlays);
//   7. end-of-frame tasks, then end-of-frame hooks (screen captures);
//   8. destroy what was asked to be destroyed during the frame;
//   9. frame counter + 1.
// The first frame is frame 0. The clock advances by the frame's delta at the
// start of the frame; tests drive it by the deltas they pass. Because the
// clock is a sum of deltas (and waits are often given as floats), a due time
// counts as reached within a microsecond (clockReached): a wait of 0.1 s
// ends on the frame at 0.1 s, not one frame later.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/scene.h"
#include "platform/runtime/task.h"

namespace pel {

// The render passes of a frame (step 6), in the order they run. Every pass
// the app adds takes its order from this list; passes of one order run in
// the order they were added.
namespace render_pass {
// The app shell clears the screen to opaque black before anything draws.
inline constexpr int kClearScreen = std::numeric_limits<int>::min();
// The cameras of the open screen (scene drawing), and the shell's test card.
inline constexpr int kScene = 0;
// The retained UI's root canvases, over the cameras.
inline constexpr int kUi = 100;
// The fade from the screen before a load into the new one, over the UI.
inline constexpr int kScreenFade = 150;
// The local test-ad service's banner and full-screen ads, over the UI.
inline constexpr int kAdOverlay = 200;
// Headless audio takes the frame's share of samples once everything drew.
inline constexpr int kAudio = 1000;
}  // namespace render_pass

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Whether clock time `now` has reached `due`, allowing for the rounding of
  // a clock summed from frame deltas. Every timed wait of the app uses this.
  static bool clockReached(double now, double due) { return now >= due - kClockTolerance; }
  static constexpr double kClockTolerance = 1e-6;
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  // The engine that is running (the most recently made one still alive).
  static Engine& current();
  static bool exists();

  // Asks for the screen `content/scenes/<name>.json`; it opens at the start
  // of the next frame. A name with no layout is an error line at that point,
  // and the current screen stays.
  void loadScene(const std::string& name);
  // Opens a screen at once (tests and the app's first screen).
  bool openSceneNow(const std::string& name);
  // Opens a screen built in code at once, running its hooks as a load would.
  void openScene(std::unique_ptr<Scene> scene);
  Scene* scene() const { return scene_.get(); }
  // Whether a screen asked for with loadScene waits for the next frame.
  bool sceneLoadPending() const { return pendingLoad_.has_value(); }
  // A shell whose resources arrive later (the browser's pictures) holds a
  // screen asked for with loadScene until they are there: at the start of
  // each frame the gate is asked about the pending screen, and while it says
  // no the current screen stays and runs on, and the load asks for no frames
  // (the shell calls retryHeldLoad when its resources came). Screens opened at
  // once (openSceneNow, openScene) do not ask. An empty gate lets every load
  // through.
  using SceneGate = std::function<bool(const std::string& name)>;
  void setSceneGate(SceneGate gate) { sceneGate_ = std::move(gate); }
  // The shell's resources for a held load came: the load asks for the next
  // frame again, whose start asks the gate again.
  void retryHeldLoad() { pendingLoadHeld_ = false; }
  // How many screens have opened so far (loads and openScene alike): a
  // change tells that the screen was replaced.
  std::uint64_t scenesOpened() const { return scenesOpened_; }

  // Runs one frame after `deltaSeconds` of clock time.
  void runFrame(double deltaSeconds);
  std::int64_t frameCount() const { return frame_; }
  double time() const { return time_; }
  float deltaTime() const { return static_cast<float>(delta_); }
  // Frames per second the shell aims for (-1: as fast as the display allows).
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Frame-loop hooks other layers install.
  void setInputPoll(std::function<void()> poll) { inputPoll_ = std::move(poll); }
  // Adds a render pass; returns an id for removeRenderPass.
  int addRenderPass(int order, std::function<void()> pass);
  void removeRenderPass(int id);
  // Runs once at the end of the current frame, after end-of-frame tasks.
  void atEndOfFrame(std::function<void()> hook);

  // Destroys at the end of this frame (destroyed hooks, tasks, delayed calls).
  void destroy(Object* object);
  void destroy(Component* component);

  // Delayed calls and tasks (Component's helpers use these).
  void invokeLater(Component& component, const std::string& operation, float seconds);
  void cancelInvoke(Component& component, const std::string& operation);
  TaskRef startTask(Task task, std::uint64_t ownerObjectId);
  // Starts a task that belongs to the app, not to an object: screen loads
  // leave it running; it ends on its own or with the engine.
  TaskRef startAppTask(Task task);
  static constexpr std::uint64_t kAppTaskOwner = 0;
  int runningTaskCount() const;

  // When the next frame is needed, in clock time, for a shell that runs
  // frames only on demand: time() when one is needed at once (a screen load
  // is pending, a task waits for a frame, the end of a frame or a condition,
  // or a frame was asked for), else the earliest due time of a timed wait, a
  // delayed call or a frame asked for later, else +infinity. Input is the
  // shell's to account for.
  double nextFrameDue() const;
  // Asks for the next frame at once (something is moving on the screen). A
  // request holds until the next frame starts, so a pass that keeps moving
  // asks again in every frame.
  void requestFrame() { requestFrameAt(time_); }
  // Asks for a frame once the clock reaches `clockTime`.
  void requestFrameAt(double clockTime) { requestedDue_ = std::min(requestedDue_, clockTime); }

  // Whether a component with this id is alive.
  Component* findComponent(std::uint64_t id) const;
  // Runs the created hook now (and screen-open later) of a component added in
  // code to an object of the open screen.
  void adopt(Component& component);
  // The same for every component of an object tree added to the open screen.
  void adoptTree(Object& object);

 private:
  struct DelayedCall {
    std::uint64_t component;
    std::string operation;
    double due;
    std::uint64_t order;
  };
  struct RunningTask {
    std::uint64_t owner;
    Task::Handle handle;
  };
  struct RenderPass {
    int id;
    int order;
    std::function<void()> pass;
  };

  void applyPendingLoad();
  void replaceScene(std::unique_ptr<Scene> next);
  void tearDown(Scene& scene);
  void runCreatedAndOpen(const std::vector<Component*>& components);
  void tick();
  void runDelayedCalls();
  void resumeTasks(bool endOfFrame);
  bool resumeOne(RunningTask& task, bool endOfFrame);
  void destroyPending();
  void dropOwnedBy(std::uint64_t objectId);
  void finishDestroy(Component& component);
  void collectDestroyed(Object& object, std::vector<Component*>& out);

  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingLoad_;
  SceneGate sceneGate_;
  bool pendingLoadHeld_ = false;  // the gate said no to the pending load this frame
  std::uint64_t scenesOpened_ = 0;
  std::int64_t frame_ = 0;
  double time_ = 0.0;
  double delta_ = 0.0;
  int targetFrameRate_ = -1;
  double requestedDue_ = kNever;
  std::function<void()> inputPoll_;
  std::vector<RenderPass> renderPasses_;
  int nextPassId_ = 1;
  std::vector<std::function<void()>> endOfFrameHooks_;
  std::vector<DelayedCall> delayed_;
  std::uint64_t delayedOrder_ = 0;
  std::vector<RunningTask> tasks_;
  std::vector<Object*> objectsToDestroy_;
  std::vector<Component*> componentsToDestroy_;
  Engine* previous_ = nullptr;
};

}  // namespace pel
