/*
 * Runs SceneManager with scenes that write each lifecycle event to a log, so a whole sequence of
 * changes can be compared as a list of strings. The fixture wires clock, timers, stage,
 * transitions and manager together by hand; no engine loop runs there, so nothing happens until a
 * test calls update. Scripted actions let a scene ask for changes or purges from within its own
 * events, which is where ordering is hardest to keep. The last test repeats the timing check
 * through a full engine by way of Harness.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/stage.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;
// What a scene does in one of its events: "goto:X", "purge:previous", "purge:X".
using Actions = std::map<std::string, std::vector<std::string>>;

// Both members are references to the test's own log and script, so actions assigned after
// registration still take effect when the event fires.
class ScriptedScene final : public Scene {
 public:
  ScriptedScene(Log& log, const Actions& actions) : log_(log), actions_(actions) {}

 private:
  void onCreate(const SceneParams& p) override { event("create", p); }
  void onEnter(const SceneParams& p) override { event("enter", p); }
  void onExit() override { event("exit", {}); }
  void onDestroy() override { event("destroy", {}); }

  // Logs before acting, so an entry always precedes what its actions cause. With a "from" of
  // "start", A's create is logged as "A.create(start)"; exit and destroy pass no parameters and
  // never get the suffix.
  void event(const std::string& what, const SceneParams& p) {
    std::string entry = name() + "." + what;
    if (auto it = p.find("from"); it != p.end()) entry += "(" + it->second + ")";
    log_.push_back(entry);
    // Looked up without the "(from)" suffix, so one script line serves a scene whatever parameters
    // it was entered with.
    auto it = actions_.find(name() + "." + what);
    if (it == actions_.end()) return;
    for (const std::string& a : it->second) {
      if (a.starts_with("goto:")) manager().gotoScene(a.substr(5));
      // Tested ahead of the general "purge:" prefix, which would otherwise look for a scene called
      // "previous".
      if (a == "purge:previous")
        manager().purge(manager().previousName());
      else if (a.starts_with("purge:"))
        manager().purge(a.substr(6));
    }
  }
  Log& log_;
  const Actions& actions_;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  // Registering only stores a factory. The scene is built on its first visit, so a test can
  // register, then fill actions, then go.
  void SetUp() override {
    for (const char* n : {"A", "B", "C", "D"})
      scenes.registerScene(n, [this] { return std::make_unique<ScriptedScene>(log, actions); });
  }

  VirtualClock clock;
  Timers timers{clock};
  Stage stage;
  Transitions transitions{clock, stage};
  SceneManager scenes{stage, timers, transitions};
  Log log;
  Actions actions;
};

TEST_F(SceneManagerTest, ChangeOrderAndQueuedChanges) {
  struct Case {
    const char* name;
    Actions actions;
    std::vector<std::string> gotos;  // one update after each
    Log want;
    std::string showing;
  } cases[] = {
      {"old exits before new is created",
       {},
       {"A", "B"},
       {"A.create", "A.enter", "A.exit", "B.create", "B.enter"},
       "B"},
      {"a visit to a kept scene only enters it",
       {},
       {"A", "B", "A"},
       {"A.create", "A.enter", "A.exit", "B.create", "B.enter", "B.exit", "A.enter"},
       "A"},
      {"change asked for inside create runs after the change",
       {{"B.create", {"goto:C"}}},
       {"A", "B"},
       {"A.create", "A.enter", "A.exit", "B.create", "B.enter", "B.exit", "C.create", "C.enter"},
       "C"},
      {"a chain of two",
       {{"B.enter", {"goto:C"}}, {"C.enter", {"goto:D"}}},
       {"B"},
       {"B.create", "B.enter", "B.exit", "C.create", "C.enter", "C.exit", "D.create", "D.enter"},
       "D"},
      {"change asked for inside exit waits for the change under way",
       {{"A.exit", {"goto:C"}}},
       {"A", "B"},
       {"A.create", "A.enter", "A.exit", "B.create", "B.enter", "B.exit", "C.create", "C.enter"},
       "C"},
      {"enter purges the previous scene, which is made again on its next visit",
       {{"B.enter", {"purge:previous"}}},
       {"A", "B", "A"},
       {"A.create", "A.enter", "A.exit", "B.create", "B.enter", "A.destroy", "B.exit", "A.create",
        "A.enter"},
       "A"},
      {"the showing scene is never purged",
       {{"A.enter", {"purge:A"}}},
       {"A"},
       {"A.create", "A.enter"},
       "A"},
      {"going to the scene that shows does nothing", {}, {"A", "A"}, {"A.create", "A.enter"}, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The log and actions belong to the fixture and are shared by the cases, so both are replaced
    // before each one.
    log.clear();
    actions = c.actions;
    // A new manager per case starts with no kept scenes. With a shared one, the second case would
    // find A already made and log no "A.create".
    SceneManager m{stage, timers, transitions};
    for (const char* n : {"A", "B", "C", "D"})
      m.registerScene(n, [this] { return std::make_unique<ScriptedScene>(log, actions); });
    // One update drains the queue, including changes asked for on the way: in the chain case a
    // single goto to B and a single update end on D. When A.exit asks for C, B is still created
    // and entered first, then left for C.
    for (const auto& g : c.gotos) {
      ASSERT_TRUE(m.gotoScene(g));
      m.update();
    }
    EXPECT_EQ(log, c.want);
    EXPECT_EQ(m.currentName(), c.showing);
    EXPECT_FALSE(m.hasPendingChange());
  }
}

TEST_F(SceneManagerTest, GotoOnlyQueuesUntilUpdate) {
  // An unregistered name is refused when asked for, and leaves nothing in the queue to disturb the
  // two changes below.
  EXPECT_FALSE(scenes.gotoScene("nowhere"));
  scenes.gotoScene("A", {{"from", "start"}});
  scenes.gotoScene("B", {{"from", "A"}});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scenes.currentName(), "");
  scenes.update();  // both run, in order, with their params
  EXPECT_EQ(log, (Log{"A.create(start)", "A.enter(start)", "A.exit", "B.create(A)", "B.enter(A)"}));
  EXPECT_EQ(scenes.previousName(), "A");
}

TEST_F(SceneManagerTest, EndlessChainsAreSpreadOverFrames) {
  // Each enter asks for the other scene, so the queue never empties and only the per-update cap
  // ends the update. With a cap of 4 the log would hold 2 + 3 + 2 * 2 = 9 entries.
  actions = {{"A.enter", {"goto:B"}}, {"B.enter", {"goto:A"}}};
  scenes.gotoScene("A");
  scenes.update();
  // A is made (2 entries), B is made (3), then each change is an exit and an enter.
  EXPECT_EQ(static_cast<int>(log.size()), 2 + 3 + 2 * (SceneManager::kMaxChangesPerUpdate - 2));
  // The change beyond the cap is kept for the next update, not dropped.
  EXPECT_TRUE(scenes.hasPendingChange());
}

TEST_F(SceneManagerTest, ExitCancelsOwnedWorkAndHidesTheViewDestroyRemovesIt) {
  // Starts a timer and a transition on entering, both due at 100 ms and both raising the same
  // counter, so one number shows whether either survived the exit.
  struct Busy final : Scene {
    int* fired;
    std::shared_ptr<Rect> box;
    explicit Busy(int* f) : fired(f) {}
    void onCreate(const SceneParams&) override { box = stage().newRect(&view(), 0, 0, 10, 10); }
    void onEnter(const SceneParams&) override {
      performWithDelay(100, [this] { ++*fired; });
      to(box, {.time = 100, .x = 50.0, .onComplete = [this] { ++*fired; }});
    }
  };
  int fired = 0;
  scenes.registerScene("busy", [&fired] { return std::make_unique<Busy>(&fired); });
  scenes.gotoScene("busy");
  scenes.update();
  Scene* busy = scenes.current();
  ASSERT_NE(busy, nullptr);
  // Shares ownership of the view, so it can still be inspected after the purge has destroyed its
  // scene.
  GroupPtr view = std::static_pointer_cast<Group>(busy->view().shared_from_this());
  EXPECT_TRUE(view->isVisible);
  EXPECT_EQ(view->parent(), stage.sceneLayer().get());
  EXPECT_EQ(view->name, "busy");

  scenes.gotoScene("A");
  scenes.update();
  // Jumps well past the 100 ms both were due at, then updates each by hand; without these calls
  // the counter would stay 0 even if nothing had been cancelled.
  clock.set(500);
  timers.update();
  transitions.update();
  EXPECT_EQ(fired, 0);  // nothing it started outlived its exit
  EXPECT_FALSE(view->isVisible);
  // Leaving only hides the view, because the scene is kept for another visit; the purge below is
  // what removes it.
  EXPECT_FALSE(view->isRemoved());

  EXPECT_TRUE(scenes.purge("busy"));
  EXPECT_TRUE(view->isRemoved());
  EXPECT_EQ(scenes.find("busy"), nullptr);
  EXPECT_FALSE(scenes.purge("busy"));
}

// A destroyed scene's memory goes back to the system a few frames on, once the renderer has
// let go of its textures; a change that destroys nothing gives nothing back.
TEST_F(SceneManagerTest, MemoryIsGivenBackAFewFramesAfterASceneIsDestroyed) {
  actions = {{"B.enter", {"purge:previous"}}};
  scenes.gotoScene("A");
  scenes.update();
  scenes.gotoScene("C");
  // A and C are both kept, so ten updates pass with no release.
  for (int f = 0; f < 10; ++f) scenes.update();
  EXPECT_EQ(scenes.memoryReleases(), 0u);

  scenes.gotoScene("B");  // its enter purges C
  scenes.update();
  // Starts at 1: together with the last update below, this makes kReleaseDelayFrames updates after
  // the one that destroyed C. The count must still be 0 one short of that.
  for (int f = 1; f < SceneManager::kReleaseDelayFrames; ++f) scenes.update();
  EXPECT_EQ(scenes.memoryReleases(), 0u);
  scenes.update();
  EXPECT_EQ(scenes.memoryReleases(), 1u);
  for (int f = 0; f < 10; ++f) scenes.update();
  EXPECT_EQ(scenes.memoryReleases(), 1u);

  // A was kept since its first visit. Purged between updates, it needs just kReleaseDelayFrames
  // updates, as no update was spent on the change itself.
  EXPECT_TRUE(scenes.purge("A"));
  for (int f = 0; f < SceneManager::kReleaseDelayFrames; ++f) scenes.update();
  EXPECT_EQ(scenes.memoryReleases(), 2u);
}

// Through the engine: a change asked for by a tap or a timer runs in the same frame's Scenes
// phase, after input, timers and transitions.
TEST(SceneTiming, ChangesRunAtTheEndOfTheFrameThatAskedForThem) {
  auto made = Harness::create({.render = false});
  ASSERT_TRUE(made) << made.error();
  Harness& h = **made;
  Log log;
  Actions none;
  for (const char* n : {"A", "B", "C"})
    h.scenes().registerScene(n, [&] { return std::make_unique<ScriptedScene>(log, none); });
  h.scenes().gotoScene("A");
  h.step();
  ASSERT_EQ(h.currentScene(), "A");

  auto button = h.stage().newRect(nullptr, 100, 100, 50, 50);
  button->name = "go";
  std::string seenInHandler;
  button->onTap = [&](TapEvent&) {
    h.scenes().gotoScene("B");
    seenInHandler = h.currentScene();  // not yet: the handler finishes on the old scene
    return true;
  };
  ASSERT_TRUE(h.tap("go"));
  EXPECT_EQ(seenInHandler, "A");
  EXPECT_EQ(h.currentScene(), "B");

  const std::uint64_t frame = h.engine().frameCount();
  std::uint64_t changedAt = 0;
  // Added after A and B have been shown, so only the change to C sets changedAt; it would stay 0
  // if that change never ran.
  h.scenes().addChangeObserver(
      [&](const std::string&, const std::string&) { changedAt = h.engine().frameCount(); });
  h.engine().timers().performWithDelay(50, [&] { h.scenes().gotoScene("C"); });
  h.waitMs(100);
  EXPECT_EQ(h.currentScene(), "C");
  EXPECT_EQ(changedAt, frame + 3);  // the frame at 50 ms is the third from here
}

}  // namespace
}  // namespace engine
