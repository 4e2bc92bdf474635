#include "engine/core/application.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/prefetch.h"
#include "engine/store/memory_store.h"

namespace engine {

namespace {
Application* s_current = nullptr;

// Calls f for root and its subtree, parents first. Each level's children are copied (hooks may
// re-parent them during the walk) onto the top of `stack`, which the caller keeps, so that a walk
// allocates nothing once the stack has grown; nested walks push above and pop back.
template <class F>
void ForSubtree(GameObject& root, PoolVector<Transform*>& stack, F& f) {
  f(root);
  const auto& children = root.GetTransform().Children();
  const size_t base = stack.size();
  stack.insert(stack.end(), children.begin(), children.end());
  const size_t end = stack.size();
  for (size_t i = base; i < end; ++i) ForSubtree(stack[i]->Object(), stack, f);
  stack.resize(base);
}
// Enough for a level's costume changes, pooled objects built on first use and their physics.
constexpr std::size_t POOL_RESERVE_BYTES = std::size_t{1} << 20;
// Lists shorter than this stay in the caches from frame to frame: no prefetching.
constexpr std::size_t HOOK_PREFETCH_FROM = 256;
// How many entries ahead a hook run asks for a component's memory.
constexpr std::size_t HOOK_PREFETCH_AHEAD = 8;
// The lines of a component asked for: its base (which may straddle two) and the fields after it.
constexpr std::size_t HOOK_PREFETCH_LINES = 2;

}  // namespace

Application::Application() : Application(Settings{}) {}

Application::Application(Settings settings) : _random(settings.seed) {
  _time._targetFrameRate = settings.targetFrameRate;
  _previous = s_current;
  s_current = this;
  _persistent = std::make_unique<Scene>(*this, -1, "Persistent");
  _active = std::make_unique<Scene>(*this, -1, "Empty");
}

Application::~Application() {
  UnloadActive();
  _scenes._active = -1;
  // Survivors go last, as when the process ends.
  std::vector<GameObject*> roots;
  for (auto& o : _persistent->Objects())
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  for (GameObject* o : roots)
    if (o->ActiveInHierarchy()) ChangeActivation(*o, false);
  for (GameObject* o : roots) DestroyNow(*o);
  _routines.Collect();
  _ordered = std::make_shared<std::vector<System*>>();
  _systems.clear();
  _systemSlots.clear();
  s_current = _previous;
}

Application& Application::Current() {
  if (!s_current) {
    std::fprintf(stderr, "engine: no Application is running\n");
    std::abort();
  }
  return *s_current;
}

Application* Application::TryCurrent() { return s_current; }

IKeyValueStore& Application::Store() {
  if (!_store) _store = std::make_unique<MemoryStore>();
  return *_store;
}

void Application::SetStore(std::unique_ptr<IKeyValueStore> store) { _store = std::move(store); }

size_t Application::NextSystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void Application::AddSystem(std::unique_ptr<System> system) {
  ENGINE_ASSERT(system, "AddSystem needs a system");
  if (!system) return;
  // Loops over the systems hold the previous ordering, so a system made during a phase joins from the next phase.
  auto ordered = std::make_shared<std::vector<System*>>(*_ordered);
  auto at = std::upper_bound(ordered->begin(), ordered->end(), system->Order(),
                             [](int order, const System* s) { return order < s->Order(); });
  ordered->insert(at, system.get());
  _systems.push_back(std::move(system));
  _ordered = std::move(ordered);
}

void Application::KeepAcrossLoads(GameObject& object) {
  GameObject& root = object.GetTransform().Root().Object();
  if (&root.GetScene() == _persistent.get()) return;
  PoolVector<GameObject*> tree;
  auto collect = [&](GameObject& o) { tree.push_back(&o); };
  ForSubtree(root, _subtreeStack, collect);
  Scene& from = root.GetScene();
  for (GameObject* o : tree) _persistent->Adopt(from.Take(*o));
  from.Compact();
}

// --- lifecycle -------------------------------------------------------------------------------

void Application::OnObjectCreated(GameObject& object) {
  if (_buildDepth > 0) {
    object._constructing = true;
    _built.push_back(&object);
  }
}

void Application::RegisterComponent(Component& c) {
  c._serial = NextSerial();
  // A hook its type is known not to use would only drop it from that list at its first run.
  c._hooksUnused = Component::UnusedHooksOfType(c._typeNumber);
  c._inHookLists = 0;
  for (auto [list, hook] :
       {std::pair{&_frameList, Component::HOOK_FRAME}, std::pair{&_afterFrameList, Component::HOOK_AFTER_FRAME},
        std::pair{&_physicsList, Component::HOOK_PHYSICS}})
    if (!(c._hooksUnused & hook)) {
      list->push_back(&c);
      c._inHookLists |= hook;
    }
  if (!c._object->_constructing) Activate(c);
}

void Application::Activate(Component& c) {
  GameObject& o = *c._object;
  if (c._destroyed || o._constructing || !o.ActiveInHierarchy()) return;
  if (!c._created) {
    c._created = true;
    c.Created();
    // Created may have destroyed it or switched its object off; else nothing has run since.
    if (c._destroyed || !o.ActiveInHierarchy()) return;
  }
  if (!c._enabled || c._enabledCalled) return;
  c._enabledCalled = true;
  ReturnToHookLists(c);
  c.Enabled();
  if (!c._started && !c._startQueued && c._enabledCalled) {
    c._startQueued = true;
    _startQueue.emplace_back(&c);
  }
}

void Application::Deactivate(Component& c) {
  if (!c._enabledCalled) return;
  c._enabledCalled = false;
  // It leaves each hook list at that list's next run.
  c.Disabled();
}

void Application::ChangeActivation(GameObject& root, bool nowActive) {
  if (root._constructing) return;
  auto change = [&](GameObject& o) {
    if (&o != &root && !o._activeSelf) return;
    for (size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      if (nowActive) {
        Activate(c);
      } else {
        Deactivate(c);
        _routines.StopAll(c);
      }
    }
  };
  ForSubtree(root, _subtreeStack, change);
}

void Application::SetComponentEnabled(Component& c, bool enabled) {
  c._enabled = enabled;
  if (enabled) Activate(c);
  else Deactivate(c);
}

void Application::RequestDestroy(GameObject& object) {
  if (object._destroyPending) return;
  object._destroyPending = true;
  _destroyQueue.emplace_back(&object);
}

void Application::RequestDestroy(Component& component) { _componentDestroyQueue.emplace_back(&component); }

void Application::EndBuild(Scene& scene) {
  ENGINE_ASSERT(_buildDepth > 0, "EndBuild without a BeginBuild");
  if (--_buildDepth > 0) return;
  PoolVector<GameObject*> built;
  built.swap(_built);
  for (GameObject* o : built) o->_constructing = false;
  Inject(scene, built);
  PoolVector<Handle<GameObject>> handles(built.begin(), built.end());
  for (auto& h : handles) {
    GameObject* o = h.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->_components.size(); ++i) Activate(*o->_components[i]);
  }
}

void Application::Inject(Scene& scene, const PoolVector<GameObject*>& objects) {
  // Through the per-type cast tables: a costume or a bolt built mid-run asks of each component.
  for (GameObject* o : objects)
    for (auto& c : o->_components)
      if (auto* installer = ComponentCast::To<Installer>(c.get())) installer->InstallBindings();
  for (GameObject* o : objects)
    for (auto& c : o->_components)
      if (auto* injectable = ComponentCast::To<IInjectable>(c.get())) injectable->Inject(scene.GetContainer());
}

void Application::RunStarts() {
  for (size_t i = 0; i < _startQueue.size(); ++i) {
    Component* c = _startQueue[i].Get();
    if (!c || c->_started) continue;
    c->_startQueued = false;
    if (!c->IsActiveAndEnabled()) continue;
    c->_started = true;
    c->BeforeFirstFrame();
  }
  _startQueue.clear();
}

template <class Call>
void Application::RunHookList(std::vector<Component*>& list, uint8_t hook, Call call) {
  // Components added during the run wait for the next one; one returning to the list before the
  // running position shifts it.
  HookRun run{&list, 0, list.size(), _hookRun};
  _hookRun = &run;
  const bool prefetch = run.count >= HOOK_PREFETCH_FROM;
  for (; run.index < run.count; ++run.index) {
    // A crowd's components lie far apart in memory: ask for those a few calls ahead now, so
    // that their loads overlap the calls in between instead of each stalling its own call.
    if (prefetch && run.index + HOOK_PREFETCH_AHEAD < run.count)
      if (const Component* ahead = list[run.index + HOOK_PREFETCH_AHEAD]) PrefetchLines(ahead, HOOK_PREFETCH_LINES);
    Component* c = list[run.index];
    if (!c) continue;
    // One that is inactive, idle or has no use for the hook leaves here, while its memory is at
    // hand: compaction then has only holes to close and need not read every listed component.
    if (!c->IsActiveAndEnabled() || ((c->_hooksUnused | c->_hooksIdle) & hook)) {
      DropFromHookList(list, run.index, hook);
      continue;
    }
    if (!c->_started) continue;
    call(*c);
    // The list may have grown (and moved) during the call; a component dropped in the call is null.
    // One deactivated in the call leaves at the next run.
    if (list[run.index] == c && ((c->_hooksUnused | c->_hooksIdle) & hook)) DropFromHookList(list, run.index, hook);
  }
  _hookRun = run.outer;
}

void Application::DropFromHookList(std::vector<Component*>& list, size_t index, uint8_t hook) {
  list[index]->_inHookLists &= static_cast<uint8_t>(~hook);
  list[index] = nullptr;
  _hookListsDirty = true;
}

void Application::CompactHookLists() {
  if (!_hookListsDirty || _hookRun) return;
  _hookListsDirty = false;
  // Inactive components left the lists in their runs (or stay until the next one meets them).
  for (auto* list : {&_frameList, &_afterFrameList, &_physicsList}) std::erase(*list, nullptr);
}

void Application::SetHooksIdle(Component& c, uint8_t hooks, bool idle) {
  if (idle) {
    // The next run of each list drops it.
    c._hooksIdle |= hooks;
    return;
  }
  if (!(c._hooksIdle & hooks)) return;
  c._hooksIdle &= static_cast<uint8_t>(~hooks);
  // One still listed keeps its place; an inactive one comes back at its activation.
  if (c.IsActiveAndEnabled()) ReturnToHookLists(c);
}

size_t Application::HookListPlace(const std::vector<Component*>& list, uint64_t serial) {
  // The list is in creation order apart from the holes left by dropped components: a binary
  // search that steps down past holes to the nearest entry.
  size_t lo = 0, hi = list.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    size_t probe = mid;
    while (probe > lo && !list[probe]) --probe;
    if (!list[probe] || list[probe]->_serial < serial) lo = mid + 1;
    else hi = probe;
  }
  return lo;
}

void Application::ReturnToHookLists(Component& c) {
  ReturnToHookList(_frameList, Component::HOOK_FRAME, c);
  ReturnToHookList(_afterFrameList, Component::HOOK_AFTER_FRAME, c);
  ReturnToHookList(_physicsList, Component::HOOK_PHYSICS, c);
}

void Application::ReturnToHookList(std::vector<Component*>& list, uint8_t hook, Component& c) {
  if (c._inHookLists & hook) return;
  // Built inactive (a pool), it may not have run a hook yet, but its type may have elsewhere.
  c._hooksUnused |= Component::UnusedHooksOfType(c._typeNumber);
  if ((c._hooksUnused | c._hooksIdle) & hook) return;
  c._inHookLists |= hook;
  const size_t lo = HookListPlace(list, c._serial);
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(lo), &c);
  for (HookRun* run = _hookRun; run; run = run->outer) {
    if (run->list != &list) continue;
    if (lo <= run->index) ++run->index;
    if (lo <= run->count) ++run->count;
  }
}

void Application::DestroyNow(GameObject& root) {
  if (root.ActiveInHierarchy() && !root._constructing) ChangeActivation(root, false);
  PoolVector<GameObject*> tree;
  auto collect = [&](GameObject& o) { tree.push_back(&o); };
  ForSubtree(root, _subtreeStack, collect);
  for (GameObject* o : tree) {
    for (auto& c : o->_components) {
      if (c->_destroyed) continue;
      c->_destroyed = true;
      if (c->_created) c->Destroyed();
      _routines.StopAll(*c);
    }
  }
  // Only components still in a hook list need looking for there (a scene's teardown has taken
  // its components out of the lists already), each by its place rather than by reading them all.
  for (GameObject* o : tree)
    for (auto& c : o->_components)
      if (c->_inHookLists) ForgetInHookLists(*c);
  root.GetTransform().Detach();
  // Children first, so no transform outlives its parent's bookkeeping.
  Scene& scene = root.GetScene();
  bool otherScene = false;
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    Scene& own = o->GetScene();
    otherScene = otherScene || &own != &scene;
    own.Take(*o).reset();
    if (otherScene) own.CompactIfSparse();
  }
  // A scene being torn down closes its holes once, at the end.
  if (&scene != _tearingDown) scene.CompactIfSparse();
}

void Application::ForgetInHookLists(Component& c) {
  for (auto [list, hook] :
       {std::pair{&_frameList, Component::HOOK_FRAME}, std::pair{&_afterFrameList, Component::HOOK_AFTER_FRAME},
        std::pair{&_physicsList, Component::HOOK_PHYSICS}}) {
    if (!(c._inHookLists & hook)) continue;
    const size_t at = HookListPlace(*list, c._serial);
    ENGINE_ASSERT(at < list->size() && (*list)[at] == &c, "a listed component is in its place");
    if (at < list->size() && (*list)[at] == &c) DropFromHookList(*list, at, hook);
  }
}

void Application::ProcessDestroys() {
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    PoolVector<Handle<Component>> components;
    components.swap(_componentDestroyQueue);
    for (auto& h : components) {
      Component* c = h.Get();
      if (!c || c->_destroyed) continue;
      Deactivate(*c);
      c->_destroyed = true;
      if (c->_created) c->Destroyed();
      _routines.StopAll(*c);
      ForgetInHookLists(*c);
      auto& owned = c->_object->_components;
      std::erase_if(owned, [&](const auto& p) { return p.get() == c; });
    }
    PoolVector<Handle<GameObject>> objects;
    objects.swap(_destroyQueue);
    for (auto& h : objects)
      if (GameObject* o = h.Get()) DestroyNow(*o);
  }
}

void Application::UnloadActive() {
  EachSystem([&](System& s) { s.SceneUnloading(*_active); });
  std::vector<GameObject*> roots;
  for (auto& o : _active->Objects())
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  std::vector<Handle<GameObject>> handles(roots.begin(), roots.end());
  for (auto& h : handles)
    if (GameObject* o = h.Get(); o && o->ActiveInHierarchy()) ChangeActivation(*o, false);
  // The scene's components leave the hook lists in one pass rather than a pass per root.
  auto leave = [&](std::vector<Component*>& list, uint8_t hook) {
    for (auto& entry : list)
      if (entry && &entry->_object->GetScene() == _active.get()) {
        entry->_inHookLists &= static_cast<uint8_t>(~hook);
        entry = nullptr;
        _hookListsDirty = true;
      }
  };
  leave(_frameList, Component::HOOK_FRAME);
  leave(_afterFrameList, Component::HOOK_AFTER_FRAME);
  leave(_physicsList, Component::HOOK_PHYSICS);
  Scene* outer = _tearingDown;
  _tearingDown = _active.get();
  for (auto& h : handles)
    if (GameObject* o = h.Get()) DestroyNow(*o);
  _tearingDown = outer;
  _active->Compact();
  CompactHookLists();
}

void Application::DoLoad(int buildIndex) {
  _scenes._pending.reset();
  UnloadActive();
  const auto& entry = _scenes._scenes.at(buildIndex);
  _active = std::make_unique<Scene>(*this, buildIndex, entry.name);
  _scenes._active = buildIndex;
  _time._levelStartTicks = _time._gameTicks;
  BeginBuild();
  entry.build(*_active);
  // As EndBuild, with the systems told in between building and creation.
  --_buildDepth;
  PoolVector<GameObject*> built;
  built.swap(_built);
  for (GameObject* o : built) o->_constructing = false;
  Inject(*_active, built);
  EachSystem([&](System& s) { s.SceneBuilt(*_active); });
  PoolVector<Handle<GameObject>> handles(built.begin(), built.end());
  for (auto& h : handles) {
    GameObject* o = h.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    for (size_t i = 0; i < o->_components.size(); ++i) Activate(*o->_components[i]);
  }
  EachSystem([&](System& s) { s.SceneLoaded(*_active); });
  OnSceneLoaded.Raise(buildIndex);
  // What the scene builds and drops while it runs comes from the block pool: take fresh memory in
  // hand now, so that the pool's growth to the scene's busiest moment does not ask the heap then.
  block_pool::Reserve(POOL_RESERVE_BYTES);
}

bool Application::LoadSceneNow(int buildIndex) {
  if (!_scenes.Has(buildIndex)) return false;
  DoLoad(buildIndex);
  ProcessDestroys();
  return true;
}

// --- frame loop ------------------------------------------------------------------------------

void Application::Tick(double realDeltaSeconds) {
  Application* outer = s_current;
  s_current = this;
  const int64_t ticks = _time.Advance(realDeltaSeconds);
  const float dt = _time.DeltaTime();

  // 1. Service callbacks and input.
  _mainThread.Drain();
  _input.BeginFrame();
  EachSystem([&](System& s) { s.FrameStart(); });

  // 2. Fixed physics steps.
  _time._physicsAccumulator += ticks;
  while (_time._physicsAccumulator >= Time::FIXED_DELTA_TICKS) {
    _time._physicsAccumulator -= Time::FIXED_DELTA_TICKS;
    _time._inPhysicsStep = true;
    RunHookList(_physicsList, Component::HOOK_PHYSICS, [](Component& c) { c.PhysicsStep(); });
    _routines.ResumePhysicsStep();
    EachSystem([&](System& s) { s.PhysicsStep(Time::FIXED_DELTA_TIME); });
    _time._inPhysicsStep = false;
  }

  // 3. Before-first-frame hooks.
  RunStarts();
  // 4. Frame steps.
  RunHookList(_frameList, Component::HOOK_FRAME, [](Component& c) { c.FrameStep(); });
  // 5. Agents, routines, tweens.
  EachSystem([&](System& s) {
    if (s.Order() < SystemOrder::ROUTINES) s.FrameAdvance(dt);
  });
  _routines.ResumeFrame();
  EachSystem([&](System& s) {
    if (s.Order() >= SystemOrder::ROUTINES) s.FrameAdvance(dt);
  });
  // 6. After-frame hooks, then camera placement.
  RunHookList(_afterFrameList, Component::HOOK_AFTER_FRAME, [](Component& c) { c.AfterFrameSteps(); });
  EachSystem([&](System& s) { s.LateFrame(); });
  // 7. End of frame.
  _routines.ResumeEndOfFrame();
  ProcessDestroys();
  EachSystem([&](System& s) { s.FrameEnd(); });
  if (_scenes._pending) {
    DoLoad(*_scenes._pending);
    ProcessDestroys();
  }
  CompactHookLists();
  _routines.Collect();
  s_current = outer;
}

void Application::RunFrames(int frames) {
  const double dt = 1.0 / (_time._targetFrameRate > 0 ? _time._targetFrameRate : 60);
  for (int i = 0; i < frames; ++i) Tick(dt);
}

void Application::RunSeconds(double seconds) {
  const double dt = 1.0 / (_time._targetFrameRate > 0 ? _time._targetFrameRate : 60);
  const double end = _time.UnscaledTime() + seconds - dt * 0.5;
  while (_time.UnscaledTime() < end) Tick(dt);
}

void Application::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  std::vector<Handle<Component>> targets;
  for (Scene* scene : {_persistent.get(), _active.get()})
    for (auto& o : scene->Objects())
      for (auto& c : o->_components)
        if (c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& h : targets)
    if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) {
      if (paused) c->ApplicationPaused();
      else c->ApplicationResumed();
    }
}

}  // namespace engine
