/*
 * Pins down the order in which the engine calls component hooks, by comparing the log that
 * Recorder components write with an exact expected list. Each test registers a scene builder,
 * loads it with LoadSceneNow, which runs the creation hooks, and then ticks the application to run
 * frames. Activation takes effect at once, while destruction and a scene load requested through
 * LoadScene wait for the end of the frame. Ticks are 1/60 s, shorter than the fixed physics step,
 * so the first one has no physics step and the second has one.
 */
#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "tests/engine/core/recorder.h"

using engine::Application;
using engine::GameObject;
using testing_support::Recorder;
using testing_support::RegisterScene;
using Log = std::vector<std::string>;

namespace {

// Keeps only the entries that start with `prefix`.
Log Only(const Log& log, const std::string& prefix) {
  Log out;
  // A reverse search from position 0 can match only at the very start, so "c." keeps "c.Enabled"
  // but drops "spawn".
  for (const auto& e : log)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

TEST(Lifecycle, SceneLoadRunsCreationThenFramesInOrder) {
  // Declared before the application so that it is destroyed after it: hooks run during teardown
  // still write into this log.
  Log log;
  Application app;
  RegisterScene(app, 0, [&](engine::Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>(log, "a");
    s.CreateObject("B").AddComponent<Recorder>(log, "b");
  });
  app.LoadSceneNow(0);
  // Each object gets both of its creation hooks before the next object gets its first.
  EXPECT_EQ(log, (Log{"a.Created", "a.Enabled", "b.Created", "b.Enabled"}));
  log.clear();
  app.Tick(1.0f / 60);  // 0.0167 s: no physics step yet
  // Within a frame the hooks go phase by phase: both components finish one phase before either
  // enters the next, and BeforeFirstFrame comes ahead of the first FrameStep.
  EXPECT_EQ(log, (Log{"a.BeforeFirstFrame", "b.BeforeFirstFrame", "a.FrameStep", "b.FrameStep", "a.AfterFrameSteps",
                      "b.AfterFrameSteps"}));
  log.clear();
  app.Tick(1.0f / 60);  // 0.0333 s accumulated: one fixed step, before the frame steps
  EXPECT_EQ(log, (Log{"a.PhysicsStep", "b.PhysicsStep", "a.FrameStep", "b.FrameStep", "a.AfterFrameSteps",
                      "b.AfterFrameSteps"}));
}

TEST(Lifecycle, ActivationTable) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so a case can reach just the
    // two objects passed to it.
    void (*act)(GameObject& parent, GameObject& child);
    Log expected;  // child's hooks during the action and one frame after it
  };
  const Case cases[] = {
      {"deactivate parent disables child", [](GameObject& p, GameObject&) { p.SetActive(false); }, {"c.Disabled"}},
      {"deactivate and reactivate: no second creation or first frame",
       [](GameObject& p, GameObject&) {
         p.SetActive(false);
         p.SetActive(true);
       },
       {"c.Disabled", "c.Enabled", "c.PhysicsStep", "c.FrameStep", "c.AfterFrameSteps"}},
      {"inactive child under reactivated parent stays quiet",
       [](GameObject& p, GameObject& c) {
         // The child's own flag stays off while the parent goes off and on again, so the one
         // Disabled comes from this line and the parent's changes add nothing.
         c.SetActive(false);
         p.SetActive(false);
         p.SetActive(true);
       },
       {"c.Disabled"}},
      {"component disabled then enabled",
       [](GameObject&, GameObject& c) {
         c.GetComponent<Recorder>()->SetEnabled(false);
         c.GetComponent<Recorder>()->SetEnabled(true);
       },
       {"c.Disabled", "c.Enabled", "c.PhysicsStep", "c.FrameStep", "c.AfterFrameSteps"}},
      {"destroy parent: disabled at once at frame end, then destroyed",
       [](GameObject& p, GameObject&) { p.Destroy(); },
       {"c.PhysicsStep", "c.FrameStep", "c.AfterFrameSteps", "c.Disabled", "c.Destroyed"}},
      {"moved under an inactive parent",
       [](GameObject& p, GameObject& c) {
         // The new parent is already inactive when the child moves under it, so the move alone has
         // to disable the child.
         GameObject& hidden = p.GetScene().CreateObject("Hidden");
         hidden.SetActive(false);
         c.GetTransform().SetParent(&hidden.GetTransform());
       },
       {"c.Disabled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log log;
    Application app;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    RegisterScene(app, 0, [&](engine::Scene& s) {
      parent = &s.CreateObject("Parent");
      child = &s.CreateObject("Child", &parent->GetTransform());
      child->AddComponent<Recorder>(log, "c");
    });
    app.LoadSceneNow(0);
    // This tick uses up BeforeFirstFrame and leaves 1/60 s towards the next physics step. That is
    // why the tick after the action logs c.PhysicsStep for a child still active, and why no case
    // expects a first-frame hook.
    app.Tick(1.0f / 60);
    log.clear();
    c.act(*parent, *child);
    app.Tick(1.0f / 60);
    EXPECT_EQ(Only(log, "c."), c.expected);
  }
}

TEST(Lifecycle, ObjectsUnderAnInactiveParentAreCreatedOnFirstActivation) {
  Log log;
  Application app;
  GameObject* parent = nullptr;
  RegisterScene(app, 0, [&](engine::Scene& s) {
    parent = &s.CreateObject("Parent");
    // Switched off before the child is made, so the child is never active while the scene loads
    // and even its Created hook is held back.
    parent->SetActive(false);
    s.CreateObject("Child", &parent->GetTransform()).AddComponent<Recorder>(log, "c");
  });
  app.LoadSceneNow(0);
  app.RunFrames(2);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  // Nothing has ticked since SetActive, so both hooks ran inside that call.
  EXPECT_EQ(log, (Log{"c.Created", "c.Enabled"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNeverStepped) {
  Log log;
  Application app;
  RegisterScene(app, 0,
                [&](engine::Scene& s) { s.CreateObject("A").AddComponent<Recorder>(log, "a").SetEnabled(false); });
  app.LoadSceneNow(0);
  app.RunFrames(3);
  // Being disabled holds back Enabled and the frame and physics hooks but not Created, which
  // depends on the object being active. No Disabled is logged either, as the component was never
  // enabled.
  EXPECT_EQ(log, (Log{"a.Created"}));
}

// Creates a recorder object during its frame step, once.
class Spawner : public engine::Component {
 public:
  explicit Spawner(Log& log) : _log(log) {}

 protected:
  void FrameStep() override {
    if (_done) return;
    // Set before the object is made, so later frames create no second one and the log of the next
    // tick holds only the first one's hooks.
    _done = true;
    _log.push_back("spawn");
    Object().GetScene().CreateObject("Spawned").AddComponent<Recorder>(_log, "n");
  }

 private:
  Log& _log;
  bool _done = false;
};

TEST(Lifecycle, ObjectCreatedDuringAFrameStartsOnTheNextFrame) {
  Log log;
  Application app;
  RegisterScene(app, 0, [&](engine::Scene& s) { s.CreateObject("S").AddComponent<Spawner>(log); });
  app.LoadSceneNow(0);
  app.Tick(1.0f / 60);
  // Creation hooks run inside the spawner's own FrameStep, but the new component takes no further
  // part in this frame.
  EXPECT_EQ(log, (Log{"spawn", "n.Created", "n.Enabled"}));
  log.clear();
  app.Tick(1.0f / 60);
  // The physics step of this frame comes before the new component's first frame, so it is skipped.
  EXPECT_EQ(Only(log, "n."), (Log{"n.BeforeFirstFrame", "n.FrameStep", "n.AfterFrameSteps"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNull) {
  Log log;
  Application app;
  GameObject* a = nullptr;
  RegisterScene(app, 0, [&](engine::Scene& s) {
    a = &s.CreateObject("A");
    a->AddComponent<Recorder>(log, "a");
  });
  app.LoadSceneNow(0);
  engine::Handle<GameObject> handle(a);
  engine::Handle<Recorder> component(a->GetComponent<Recorder>());
  a->Destroy();
  EXPECT_TRUE(handle) << "the object lives until the end of the frame";
  EXPECT_EQ(app.ActiveScene().Find("A"), nullptr) << "but lookups no longer find it";
  app.Tick(1.0f / 60);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
  EXPECT_EQ(app.ActiveScene().Find("A"), nullptr);
  EXPECT_EQ(log.back(), "a.Destroyed");
}

// Looks up its sibling in its creation hook, which only works if the whole tree exists by then.
class NeedsSibling : public engine::Component {
 public:
  bool sawSibling = false;
  bool sawChild = false;

 protected:
  void Created() override {
    sawSibling = GetComponent<Recorder>() != nullptr;
    // The child count of 1 shows that Part is already attached when the root's Created hook runs.
    sawChild = Object().GetComponentInChildren<Recorder>() != nullptr && GetTransform().ChildCount() == 1;
  }
};

TEST(Lifecycle, InstantiateBuildsTheWholeTreeThenRunsCreationAtOnce) {
  Log log;
  Application app;
  RegisterScene(app, 0, [](engine::Scene&) {});
  app.LoadSceneNow(0);
  // The builder runs at Instantiate, not here, and holds the log by reference, so the log has to
  // outlive the template's use.
  engine::Template prefab("Thing", [&](GameObject& root) {
    root.AddComponent<NeedsSibling>();
    root.AddComponent<Recorder>(log, "t");
    root.GetScene().CreateObject("Part", &root.GetTransform()).AddComponent<Recorder>(log, "p");
  });
  GameObject& parent = app.ActiveScene().CreateObject("Parent");
  GameObject& made = app.ActiveScene().Instantiate(prefab, &parent.GetTransform());
  // The root's hooks come before those of its child, and they have all run by the time Instantiate
  // returns.
  EXPECT_EQ(log, (Log{"t.Created", "t.Enabled", "p.Created", "p.Enabled"}));
  EXPECT_TRUE(made.GetComponent<NeedsSibling>()->sawSibling);
  EXPECT_TRUE(made.GetComponent<NeedsSibling>()->sawChild);
  EXPECT_EQ(made.Name(), "Thing");
  EXPECT_EQ(made.SourceTemplate(), &prefab);
  EXPECT_EQ(made.GetTransform().Parent(), &parent.GetTransform());
}

// Counts frames; kept across loads.
class Counter : public engine::Component {
 public:
  int frames = 0;

 protected:
  void FrameStep() override { ++frames; }
};

TEST(Lifecycle, SurvivorsKeepStateAcrossALoadWhileTheLevelClockRestarts) {
  Log log;
  Application app;
  // Read again after the load, which works only because the component itself is carried over and
  // not rebuilt.
  Counter* counter = nullptr;
  RegisterScene(app, 0, [&](engine::Scene& s) {
    GameObject& keeper = s.CreateObject("Keeper");
    counter = &keeper.AddComponent<Counter>();
    s.CreateObject("Local").AddComponent<Recorder>(log, "l");
  });
  RegisterScene(app, 1, [](engine::Scene& s) { s.CreateObject("Other"); });
  app.LoadSceneNow(0);
  app.KeepAcrossLoads(*app.ActiveScene().Find("Keeper"));
  app.RunFrames(30);
  // 30 frames of 1/60 s make 0.5 s.
  EXPECT_NEAR(app.GetTime().LevelTime(), 0.5, 1e-6);
  app.Scenes().LoadScene(1);
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 0) << "a load waits for the end of the frame";
  app.Tick(1.0f / 60);
  EXPECT_EQ(app.Scenes().ActiveSceneIndex(), 1);
  // The load happens at the end of that tick, after its time was added, so the level clock reads 0
  // and not 1/60.
  EXPECT_NEAR(app.GetTime().LevelTime(), 0.0, 1e-6);
  EXPECT_EQ(Only(log, "l.").back(), "l.Destroyed");
  app.RunFrames(10);
  // 30 frames before the load, 1 in the tick that performs it and 10 after it make 41, so the
  // survivor misses no frame.
  EXPECT_EQ(counter->frames, 41);
  EXPECT_NE(app.PersistentScene().Find("Keeper"), nullptr);
  EXPECT_EQ(app.ActiveScene().Find("Local"), nullptr);
}

TEST(Lifecycle, PauseAndResumeReachActiveComponents) {
  Log log;
  Application app;
  RegisterScene(app, 0, [&](engine::Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>(log, "a");
    s.CreateObject("B").AddComponent<Recorder>(log, "b").SetEnabled(false);
  });
  app.LoadSceneNow(0);
  log.clear();
  app.SetPaused(true);
  // Repeating the current state does nothing, so the log holds a single Paused. The disabled
  // component on B hears neither change.
  app.SetPaused(true);
  app.SetPaused(false);
  EXPECT_EQ(log, (Log{"a.Paused", "a.Resumed"}));
}

}  // namespace

namespace {

class CountingSystem : public engine::System {
 public:
  explicit CountingSystem(engine::Application&) {}
  int advances = 0;
  void FrameAdvance(float) override { ++advances; }
};

// Creates systems from inside the systems' own loop, which must not disturb it.
class SystemMaker : public engine::System {
 public:
  explicit SystemMaker(engine::Application& app) : _app(app) {}
  int Order() const override { return -10; }
  // The first call creates the system while the loop over systems is running; later frames get the
  // same one back, so its count goes on to 2.
  void FrameStart() override { _app.GetSystem<CountingSystem>(); }

 private:
  engine::Application& _app;
};

TEST(Lifecycle, SystemsMadeDuringAPhaseJoinFromTheNextPhase) {
  engine::Application app;
  app.GetSystem<SystemMaker>();
  app.Tick(1.0f / 60);
  ASSERT_NE(app.FindSystem<CountingSystem>(), nullptr);
  // Made in FrameStart, it is already in the list when FrameAdvance of the same tick comes round.
  EXPECT_EQ(app.FindSystem<CountingSystem>()->advances, 1);
  app.Tick(1.0f / 60);
  EXPECT_EQ(app.FindSystem<CountingSystem>()->advances, 2);
}

}  // namespace
