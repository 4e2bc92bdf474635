// Cost of one crowd update (one frame of 1/60 s: agents steer, avoid each other, move and carry
// their objects) for 10, 100 and 500 agents walking between random points of a 100 × 100 level
// with a grid of pillars, obstacle avoidance at its highest quality.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"

namespace {

using engine::Vector3;

// A linear congruential generator with a fixed start, so each run with the same number of agents
// begins from the same positions and destinations. The multiplication is meant to wrap at 64 bits.
struct Lcg {
  uint64_t state = 0x2545F4914F6CDD1Dull;
  float Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

constexpr float HALF = 50.0f;

void Block(engine::Scene& scene, Vector3 center, Vector3 size, bool walkable) {
  engine::GameObject& o = scene.CreateObject("Block");
  o.GetTransform().SetPosition(center);
  o.AddComponent<engine::BoxCollider>(size).SetWalkable(walkable);
}

// Keeps 2 units from the level's edge; braces evaluate left to right, so x is drawn before z.
Vector3 RandomPoint(Lcg& random) { return {random.Range(-HALF + 2, HALF - 2), 0, random.Range(-HALF + 2, HALF - 2)}; }

void CrowdUpdate(benchmark::State& state) {
  engine::Application app;
  engine::Scene& scene = app.ActiveScene();
  // One unit thick and centred at -0.5, the floor has its top at y = 0, where the agents start and
  // the pillars stand.
  Block(scene, {0, -0.5f, 0}, {2 * HALF, 1, 2 * HALF}, true);
  // 81 pillars, centred from -35 to 45 on both axes, with gaps of 8 units between neighbours.
  for (int x = -4; x <= 4; ++x)
    for (int z = -4; z <= 4; ++z)
      Block(scene, {static_cast<float>(x) * 10 + 5, 1, static_cast<float>(z) * 10 + 5}, {2, 2, 2}, false);
  auto& navigation = app.GetSystem<engine::NavigationSystem>();
  // Built once the blocks exist and before any agent asks for a path. SkipWithError does not leave
  // the function, hence the return.
  if (!navigation.BuildNavMesh()) {
    state.SkipWithError("no navigation mesh");
    return;
  }
  Lcg random;
  std::vector<engine::NavMeshAgent*> agents;
  for (int64_t i = 0; i < state.range(0); ++i) {
    engine::GameObject& o = scene.CreateObject("Agent");
    o.GetTransform().SetPosition(RandomPoint(random));
    auto& agent = o.AddComponent<engine::NavMeshAgent>();
    agent.SetDestination(RandomPoint(random));
    agents.push_back(&agent);
  }
  int64_t frame = 0;
  for (auto _ : state) {
    // Calls the navigation system directly, so the rest of the engine's frame is not measured.
    navigation.FrameAdvance(1.0f / 60.0f);
    // Every 120 frames, 2 s of walking, agents that have nearly arrived get a new goal, with the
    // clock stopped so that handing out goals is not timed.
    if (++frame % 120 == 0) {
      state.PauseTiming();
      for (auto* agent : agents)
        if (!agent->PathPending() && agent->RemainingDistance() < 1.0f) agent->SetDestination(RandomPoint(random));
      state.ResumeTiming();
    }
  }
  // One item is one agent in one frame: 1000 iterations with 500 agents count as 500,000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["agents"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(CrowdUpdate)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
