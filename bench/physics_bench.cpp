// Ray casts and sphere queries against 100, 1,000 and 10,000 colliders (boxes, spheres and
// capsules scattered through a cube). Time per iteration is the time of one query. Each runs with
// the world's default automatic transform sync (<true>: a check of every collider before each
// query) and without it (<false>: the pure query, as in a world that syncs once per frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vector3;

// A fixed sequence, so every run measures the same layout and queries.
struct Lcg {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  float Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct World {
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
  float extent = 0;
};

World Build(int count, bool autoSync) {
  World w;
  // About 40 cubic units per collider, as scattered props and fighters are.
  w.extent = std::cbrt(static_cast<float>(count) * 40.0f);
  Lcg random;
  engine::Scene& scene = w.app->ActiveScene();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& o = scene.CreateObject("Collider");
    o.SetLayer(i % 4);
    o.GetTransform().SetPosition({random.Range(0, w.extent), random.Range(0, w.extent), random.Range(0, w.extent)});
    o.GetTransform().SetEulerAngles({random.Range(0, 90), random.Range(0, 360), 0});
    switch (i % 3) {
      case 0: o.AddComponent<engine::BoxCollider>(Vector3{random.Range(0.5f, 2), random.Range(0.5f, 2), 1}); break;
      case 1: o.AddComponent<engine::SphereCollider>(random.Range(0.3f, 1)); break;
      default: o.AddComponent<engine::CapsuleCollider>(0.4f, 2.0f); break;
    }
  }
  w.app->GetSystem<engine::PhysicsWorld>().SyncTransforms();
  w.app->GetSystem<engine::PhysicsWorld>().SetAutoSyncTransforms(autoSync);
  return w;
}

template <bool AUTO_SYNC>
void RaycastNearest(benchmark::State& state) {
  World w = Build(static_cast<int>(state.range(0)), AUTO_SYNC);
  auto& physics = w.app->GetSystem<engine::PhysicsWorld>();
  Lcg random;
  std::vector<std::pair<Vector3, Vector3>> rays(1024);
  for (auto& [origin, direction] : rays) {
    origin = {random.Range(0, w.extent), random.Range(0, w.extent), random.Range(0, w.extent)};
    direction = Vector3{random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)}.Normalized();
  }
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    const auto& [origin, direction] = rays[i++ & 1023];
    engine::RaycastHit hit;
    hits += physics.Raycast(origin, direction, hit, w.extent, engine::ALL_LAYERS);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

template <bool AUTO_SYNC>
void RaycastMasked(benchmark::State& state) {
  World w = Build(static_cast<int>(state.range(0)), AUTO_SYNC);
  auto& physics = w.app->GetSystem<engine::PhysicsWorld>();
  Lcg random;
  for (auto _ : state) {
    const Vector3 origin{random.Range(0, w.extent), random.Range(0, w.extent), 0};
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(physics.Raycast(origin, {0, 0, 1}, hit, engine::PhysicsWorld::INFINITE_DISTANCE,
                                             engine::LayerBit(1) | engine::LayerBit(3)));
  }
  state.SetItemsProcessed(state.iterations());
}

template <bool AUTO_SYNC>
void OverlapSphere(benchmark::State& state) {
  World w = Build(static_cast<int>(state.range(0)), AUTO_SYNC);
  auto& physics = w.app->GetSystem<engine::PhysicsWorld>();
  Lcg random;
  std::vector<engine::Collider*> found;
  int64_t total = 0;
  for (auto _ : state) {
    const Vector3 center{random.Range(0, w.extent), random.Range(0, w.extent), random.Range(0, w.extent)};
    total += static_cast<int64_t>(physics.OverlapSphere(center, 3.0f, found));
    benchmark::DoNotOptimize(found.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

template <bool AUTO_SYNC>
void CheckSphere(benchmark::State& state) {
  World w = Build(static_cast<int>(state.range(0)), AUTO_SYNC);
  auto& physics = w.app->GetSystem<engine::PhysicsWorld>();
  Lcg random;
  for (auto _ : state) {
    const Vector3 center{random.Range(0, w.extent), random.Range(0, w.extent), random.Range(0, w.extent)};
    benchmark::DoNotOptimize(physics.CheckSphere(center, 0.3f));
  }
  state.SetItemsProcessed(state.iterations());
}

// One frame's sync of N moving fighters shaped as the bots are (a capsule on a kinematic root, and
// two hit boxes on children, each its own kinematic body): every root steps, then the world brings
// the 3 N colliders in. Before each frame a scratch buffer larger than the caches is written, as a
// frame's other work would, so the sync finds its memory where a real frame does. Manual time: the
// moves and the sync only.
void SyncMovedFighters(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Application app;
  engine::Scene& scene = app.ActiveScene();
  std::vector<engine::Transform*> roots;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& root = scene.CreateObject("Fighter");
    const int row = i / side, column = i % side;
    root.GetTransform().SetPosition({static_cast<float>(column) * 3.0f, 0, static_cast<float>(row) * 3.0f});
    root.AddComponent<engine::RigidBody>().SetKinematic(true);
    root.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f).SetCenter({0, 0.9f, 0});
    for (float y : {0.65f, 1.55f}) {
      engine::GameObject& box = scene.CreateObject("HitBox", &root.GetTransform());
      box.GetTransform().SetLocalPosition({0, y, 0});
      box.AddComponent<engine::BoxCollider>(Vector3{0.6f, 0.6f, 0.5f});
      box.AddComponent<engine::RigidBody>().SetKinematic(true);
    }
    roots.push_back(&root.GetTransform());
  }
  auto& physics = app.GetSystem<engine::PhysicsWorld>();
  physics.SyncTransforms();
  std::vector<uint64_t> scratch(8u << 20 >> 3);
  uint64_t frame = 0;
  double seconds = 0;
  for (auto _ : state) {
    for (uint64_t& v : scratch) v += frame;
    benchmark::ClobberMemory();
    const float step = (frame++ & 1) ? 0.05f : -0.05f;
    const auto start = std::chrono::steady_clock::now();
    for (engine::Transform* t : roots) t->SetPosition(t->Position() + Vector3{step, 0, step});
    physics.SyncTransforms();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
  }
  state.counters["ns_per_fighter"] =
      seconds * 1e9 / static_cast<double>(count) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(scratch.data());
}

}  // namespace

BENCHMARK_TEMPLATE(RaycastNearest, true)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(RaycastNearest, false)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(RaycastMasked, true)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(RaycastMasked, false)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(OverlapSphere, true)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(OverlapSphere, false)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(CheckSphere, true)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(CheckSphere, false)->Arg(100)->Arg(1000)->Arg(10000);

BENCHMARK(SyncMovedFighters)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
