// Whole frames of the real scenes, as `kelvane sim` runs them: the steady frame of each scene with
// the autopilot, scaling with the number of fighters, start-up and load, and heap allocations per
// frame (this program counts every heap allocation).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/sim/simulator.h"
#include "content/bots/bots.h"
#include "content/combat/pop_ups.h"
#include "content/enemies/enemy_spawners.h"
#include "content/levels/levels.h"
#include "content/match/kill_feed.h"
#include "content/player/player_group.h"
#include "content/player/player_template.h"
#include "content/projectiles/projectiles_pool.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "content/weapons/weapon_pick_ups.h"
#include "content/zones/costume_zones.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/navigation/navigation_system.h"
#include "game/combat/character_info.h"
#include "game/core/scene_installer.h"
#include "game/drones/player_drones_controller.h"
#include "game/enemies/enemies_holder.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/fake/fake_player.h"
#include "game/player/fake/player_costumes_givers_holder.h"
#include "game/player/player.h"
#include "game/weapons/weapons_holder.h"
#include "tests/support/allocation_counter.h"

namespace {

// The frame's time on this thread's clock: the development machine is shared, and time spent
// waiting for a core is not the frame's.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
constexpr double FRAME = 1.0 / 60.0;
// Scenes of the scaling benchmarks get build indices well past the game's.
constexpr int SCALING_SCENE = 40;

sim::SimOptions Options(int scene, bool autopilot) {
  sim::SimOptions o;
  o.scene = scene;
  o.seconds = 1e9;
  o.seed = 3;
  o.autopilot = autopilot;
  o.progress = false;
  o.quiet = true;
  return o;
}

void Prepare(sim::Simulator& s) {
  std::string error;
  if (!s.Prepare(error)) throw std::runtime_error(error);
}

void Step(sim::Simulator& s) {
  std::string error;
  if (!s.StepFrame(FRAME, error)) throw std::runtime_error(error);
}

// Times every frame on its own (thread time): the mean is the benchmark's time, the busiest frame
// and the allocations per frame are counters.
template <class F>
void TimeFrames(benchmark::State& state, F&& frame) {
  double busiest = 0, total = 0;
  long allocations = 0;
  long framesAllocating = 0;
  for (auto _ : state) {
    const long before = allocation_counter::Count();
    const double start = ThreadSeconds();
    frame();
    const double seconds = ThreadSeconds() - start;
    const long made = allocation_counter::Count() - before;
    state.SetIterationTime(seconds);
    busiest = std::max(busiest, seconds);
    total += seconds;
    allocations += made;
    framesAllocating += made > 0 ? 1 : 0;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["busiest_ms"] = busiest * 1e3;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  // Game time per wall time, at 60 frames a second.
  state.counters["real_time_x"] = total > 0 ? FRAME * n / total : 0;
}

// Frames 10 s to 60 s of game time of a scene played by the autopilot (seed 3), as
// `kelvane sim --scene S --autopilot --seed 3`: start-up and the first walks are behind it.
constexpr int STEADY_WARM_UP = 600;
constexpr int STEADY_FRAMES = 3000;
// Runs are identical frame for frame: a frame's least time over these runs is its own cost,
// without what other work on the machine added to it once.
constexpr int BUSIEST_RUNS = 3;
// With KELVANE_BENCH_BUSIEST set, this many of the busiest frames are listed on standard error.
constexpr size_t BUSIEST_LISTED = 15;

void BM_SteadyFrame(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  std::vector<double> least(STEADY_FRAMES, 1e9);
  {
    sim::Simulator s(Options(scene, true));
    Prepare(s);
    for (int i = 0; i < STEADY_WARM_UP; ++i) Step(s);
    size_t frame = 0;
    TimeFrames(state, [&] {
      const double start = ThreadSeconds();
      Step(s);
      least[std::min(frame++, least.size() - 1)] = ThreadSeconds() - start;
    });
  }
  for (int run = 1; run < BUSIEST_RUNS; ++run) {
    sim::Simulator s(Options(scene, true));
    Prepare(s);
    for (int i = 0; i < STEADY_WARM_UP; ++i) Step(s);
    for (double& t : least) {
      const double start = ThreadSeconds();
      Step(s);
      t = std::min(t, ThreadSeconds() - start);
    }
  }
  const auto busiest = std::max_element(least.begin(), least.end());
  state.counters["busiest_ms"] = *busiest * 1e3;
  // Game time at the end of the busiest frame, for finding it in a trace.
  state.counters["busiest_at_s"] = static_cast<double>(STEADY_WARM_UP + 1 + (busiest - least.begin())) * FRAME;
  if (std::getenv("KELVANE_BENCH_BUSIEST")) {
    std::vector<size_t> order(least.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return least[a] > least[b]; });
    for (size_t i = 0; i < BUSIEST_LISTED; ++i)
      std::fprintf(stderr, "scene %d frame %zu (%.3f s): %.3f ms\n", scene, STEADY_WARM_UP + 1 + order[i],
                   static_cast<double>(STEADY_WARM_UP + 1 + order[i]) * FRAME, least[order[i]] * 1e3);
  }
}
BENCHMARK(BM_SteadyFrame)
    ->ArgName("scene")
    ->DenseRange(1, 3)
    ->Iterations(STEADY_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A deathmatch-like floor with the player, its interface and pools, the weapon pick-ups, and N
// fighters of one kind spread over it.
// Group: the player's own group, half clones and half drones, all from their templates.
enum class Crowd { Bots, Enemies, Group };

// Bots: the floor grows with N at one density (64 square units a bot, as 100 bots on an 80-unit
// floor), and is cut into deathmatch-sized blocks, each with its own costume zones, weapon pick-ups
// and roaming area, so that a bot's first walks stay about as long and as crowded at any N.
constexpr float BOT_AREA = 64.0f;
constexpr float MIN_FLOOR = 40.0f;
constexpr float BLOCK = 80.0f;

float FloorSize(Crowd crowd, int n) {
  const float root = std::sqrt(static_cast<float>(n));
  if (crowd == Crowd::Bots) return std::max(MIN_FLOOR, std::sqrt(BOT_AREA) * root);
  return 40.0f + 4.0f * root;
}

// A block's zones where the deathmatch has its own, scaled to the block.
content::CostumeZonePlaces BlockZones(engine::Vector3 centre, float block) {
  const float s = block / BLOCK;
  auto at = [&](float x, float z) { return centre + engine::Vector3{x * s, 0, z * s}; };
  return {at(-12, -32), at(12, -32), at(-34, -14), at(34, -14), 0};
}

// Spot i of n on a square grid filling a floor of `size`, row by row (whole rows).
engine::Vector3 GridSpot(int i, int n, float size) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  const int column = i % side, row = i / side;
  const float x = (static_cast<float>(column) / static_cast<float>(std::max(1, side - 1)) - 0.5f) * (size - 8);
  const float z = (static_cast<float>(row) / static_cast<float>(std::max(1, side - 1)) - 0.5f) * (size - 8);
  return {x, 0, z};
}

void BuildCrowdScene(engine::Scene& scene, Crowd crowd, int n) {
  const float size = FloorSize(crowd, n);
  content::BuildWalledFloor(scene, size, 4.0f);
  std::vector<content::EnemySpawnerPlacement> spawners;
  if (crowd == Crowd::Enemies) {
    for (int i = 0; i < n; ++i) {
      const engine::Vector3 spot = GridSpot(i, n, size);
      content::EnemySpawnerPlacement p;
      p.name = "Spawner " + std::to_string(i + 1);
      p.position = spot;
      p.patrolCenter = spot;
      p.patrolRadius = 3.0f;
      p.enemyPositions = {spot + engine::Vector3{1, 0, 0}};
      spawners.push_back(p);
    }
  }
  content::EnemiesRig enemies;
  if (!spawners.empty()) enemies = content::BuildEnemySpawners(scene, spawners);
  const engine::Vector3 start{0, 0, -size * 0.5f + 4};
  engine::GameObject& camera = content::BuildMainCamera(scene, start + engine::Vector3{0, 3, -6}, start);
  content::BuildSceneServices(scene);
  content::BuildLevelWallet(scene);
  content::PlayerGroupSettings group;
  if (crowd == Crowd::Group) {
    group.clones = n / 2;
    group.drones = n - n / 2;
  }
  content::PlayerRig rig = content::BuildPlayer(scene, camera.GetComponent<engine::Camera>(), start, 0, group);
  content::BuildPopUps(scene);
  content::BuildProjectilesPool(scene);
  auto* installer = scene.FindComponent<SceneInstaller>(true);
  if (installer && enemies.holder) installer->AddBinding(enemies.holder);
  content::WeaponPickUpsPlacement weapons;
  weapons.enemies = enemies.holder;
  weapons.radius = 12;
  weapons.player = rig.player->GetComponent<Kelvane::CharacterInfo>();
  if (crowd != Crowd::Bots) {
    content::BuildCostumeZones(scene);
    content::WeaponPickUps pickUps = content::BuildWeaponPickUps(scene, weapons);
    if (installer) installer->AddBinding(pickUps.holder);
    content::BuildKillFeed(scene);
    return;
  }

  // Blocks in rows, each with its zones, its pick-ups on a ring round its centre, and the lists
  // its bots choose from.
  const int blocks = std::max(1, static_cast<int>(std::lround(size / BLOCK)));
  const float block = size / static_cast<float>(blocks);
  struct Block {
    engine::Vector3 centre;
    Kelvane::Player::PlayerCostumesGiversHolder* zones = nullptr;
    Kelvane::Weapons::WeaponsHolder* weapons = nullptr;
  };
  std::vector<Block> areas;
  for (int row = 0; row < blocks; ++row)
    for (int column = 0; column < blocks; ++column) {
      Block b;
      b.centre = {(static_cast<float>(column) + 0.5f) * block - size * 0.5f, 0,
                  (static_cast<float>(row) + 0.5f) * block - size * 0.5f};
      const content::CostumeZones zones = content::BuildCostumeZones(scene, BlockZones(b.centre, block));
      b.zones = &scene.CreateObject("BotCostumeZones " + std::to_string(areas.size() + 1))
                     .AddComponent<Kelvane::Player::PlayerCostumesGiversHolder>();
      b.zones->SetCostumeGivers({zones.free, zones.paid, zones.reward, zones.giant});
      weapons.centre = b.centre;
      content::WeaponPickUps pickUps = content::BuildWeaponPickUps(scene, weapons);
      if (installer && areas.empty()) installer->AddBinding(pickUps.holder);
      b.weapons = pickUps.holder;
      areas.push_back(b);
    }
  auto blockOf = [&](engine::Vector3 at) -> const Block& {
    auto cell = [&](float v) {
      return std::clamp(static_cast<int>(std::floor((v + size * 0.5f) / block)), 0, blocks - 1);
    };
    return areas[static_cast<size_t>(cell(at.z)) * static_cast<size_t>(blocks) + static_cast<size_t>(cell(at.x))];
  };

  content::BotsSettings bots;
  bots.costumeZones = areas.front().zones;
  bots.weapons = areas.front().weapons;
  static const Kelvane::FlagColor TEAMS[] = {Kelvane::FlagColor::Red, Kelvane::FlagColor::Blue,
                                             Kelvane::FlagColor::DarkBlue, Kelvane::FlagColor::Gray};
  for (int i = 0; i < n; ++i) {
    content::BotPlacement p;
    p.name = "Bot " + std::to_string(i + 1);
    p.team = TEAMS[i % 4];
    p.position = GridSpot(i, n, size);
    p.roamCenter = blockOf(p.position).centre;
    p.roamRadius = block * 0.4f;
    bots.placements.push_back(p);
  }
  const content::BotsRig built = content::BuildBots(scene, bots);
  for (Kelvane::Player::Fake::FakePlayer* bot : built.bots) {
    const Block& b = blockOf(bot->GetTransform().Position());
    bot->SetCostumeGiver(b.zones);
    bot->SetWeaponsHolder(b.weapons);
  }
  content::BuildKillFeed(scene);
}

// One frame of a crowd of N fighters, after 5 s of game time (no autopilot: the player stands).
// Every crowd benchmark's sizes, each timed over 120 frames.
void CrowdSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("n")->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Iterations(120)->UseManualTime();
  b->Unit(benchmark::kMillisecond);
}
// The frame's cost per member of a crowd of n, from the measured real-time factor.
void CountPerFighter(benchmark::State& state, int n) {
  const double x = state.counters["real_time_x"];
  state.counters["us_per_fighter"] = x > 0 ? FRAME * 1e6 / x / n : 0;
}

void BM_Crowd(benchmark::State& state, Crowd crowd) {
  const int n = static_cast<int>(state.range(0));
  sim::Simulator s(Options(SCALING_SCENE, false));
  s.App().Scenes().Register(SCALING_SCENE, "Crowd",
                            [crowd, n](engine::Scene& scene) { BuildCrowdScene(scene, crowd, n); });
  Prepare(s);
  for (int i = 0; i < 300; ++i) Step(s);
  TimeFrames(state, [&] { Step(s); });
  CountPerFighter(state, n);
}
void BM_CrowdBots(benchmark::State& state) { BM_Crowd(state, Crowd::Bots); }
void BM_CrowdEnemies(benchmark::State& state) { BM_Crowd(state, Crowd::Enemies); }
BENCHMARK(BM_CrowdBots)->Apply(CrowdSizes);
BENCHMARK(BM_CrowdEnemies)->Apply(CrowdSizes);

// Tearing down the bots' scene of N (the load of an empty scene after 1 s of play), thread time.
void BM_CrowdTeardown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    sim::Simulator s(Options(SCALING_SCENE, false));
    s.App().Scenes().Register(SCALING_SCENE, "Crowd",
                              [n](engine::Scene& scene) { BuildCrowdScene(scene, Crowd::Bots, n); });
    s.App().Scenes().Register(SCALING_SCENE + 1, "Empty", [](engine::Scene&) {});
    Prepare(s);
    for (int i = 0; i < 60; ++i) Step(s);
    const double start = ThreadSeconds();
    s.App().LoadSceneNow(SCALING_SCENE + 1);
    state.SetIterationTime(ThreadSeconds() - start);
  }
}
BENCHMARK(BM_CrowdTeardown)
    ->ArgName("n")
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One frame of the player's group of N (N / 2 clones, the rest drones) standing around it, after
// 5 s of game time. The first clone grant is free and takes them all at once; only the first drone
// is free, each further one comes with a rewarded advertisement, here answered at once.
void BM_CrowdGroup(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int clones = n / 2, drones = n - n / 2;
  // The main menu's start-up object starts the ad front, then the crowd scene loads.
  sim::SimOptions options = Options(0, false);
  options.ads = "init=0,latency=0,display=0";
  sim::Simulator s(options);
  s.App().Scenes().Register(SCALING_SCENE, "Crowd",
                            [n](engine::Scene& scene) { BuildCrowdScene(scene, Crowd::Group, n); });
  Prepare(s);
  for (int i = 0; i < 30; ++i) Step(s);
  s.App().LoadSceneNow(SCALING_SCENE);
  // The player starts its controllers before its first frame, and the first advertisement loads.
  for (int i = 0; i < 10; ++i) Step(s);
  engine::Scene& scene = s.App().ActiveScene();
  auto* clonesController = scene.FindComponent<Kelvane::Player::Clone::PlayerClonesController>(true);
  auto* dronesController = scene.FindComponent<Kelvane::Drones::PlayerDronesController>(true);
  if (!clonesController || !dronesController) {
    state.SkipWithError("the crowd scene has no player group");
    return;
  }
  clonesController->AddClones(clones);
  for (int waited = 0; dronesController->DronesCount() < drones && waited < 60;) {
    const int before = dronesController->DronesCount();
    dronesController->TrySpawnDrone();
    Step(s);
    while (dronesController->DronesCount() == before && waited < 60) {
      Step(s);
      ++waited;
    }
    if (dronesController->DronesCount() > before) waited = 0;
  }
  if (clonesController->ClonesCount() != clones || dronesController->DronesCount() != drones) {
    state.SkipWithError(("the group has " + std::to_string(clonesController->ClonesCount()) + " clones and " +
                         std::to_string(dronesController->DronesCount()) + " drones")
                            .c_str());
    return;
  }
  for (int i = 0; i < 300; ++i) Step(s);
  TimeFrames(state, [&] { Step(s); });
  CountPerFighter(state, n);
  state.counters["members"] = clonesController->ClonesCount() + dronesController->DronesCount();
}
BENCHMARK(BM_CrowdGroup)->Apply(CrowdSizes);

// Start-up: a new simulator up to its first scene loaded (navigation mesh and all). With first:1
// the process has built no mesh yet (as when the program starts); with first:0 it has built this
// scene's before and reuses it.
void BM_StartUp(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const bool first = state.range(1) != 0;
  for (auto _ : state) {
    if (first) engine::NavigationSystem::ForgetBuiltMeshes();
    sim::Simulator s(Options(scene, false));
    Prepare(s);
    benchmark::DoNotOptimize(&s);
  }
}
BENCHMARK(BM_StartUp)->ArgNames({"scene", "first"})->ArgsProduct({{0, 1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond);

// Load: the scene loaded again in a running simulator (the old one torn down first); first:1 as
// for start-up.
void BM_Load(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  const bool first = state.range(1) != 0;
  sim::Simulator s(Options(scene, false));
  Prepare(s);
  for (auto _ : state) {
    if (first) engine::NavigationSystem::ForgetBuiltMeshes();
    s.App().LoadSceneNow(scene);
  }
}
BENCHMARK(BM_Load)->ArgNames({"scene", "first"})->ArgsProduct({{0, 1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
