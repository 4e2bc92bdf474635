// Cost of one frame of the engine loop for scenes of many components, most of which override one hook.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "engine/core/application.h"

namespace {

class Stepper : public engine::Component {
 public:
  float value = 0;

 protected:
  void FrameStep() override { value += App().GetTime().DeltaTime(); }
};

class Idle : public engine::Component {};

void BM_Frame(benchmark::State& state) {
  engine::Application app;
  const int objects = static_cast<int>(state.range(0));
  app.Scenes().Register(0, "Bench", [objects](engine::Scene& s) {
    for (int i = 0; i < objects; ++i) {
      auto& o = s.CreateObject("O");
      o.AddComponent<Stepper>();
      o.AddComponent<Idle>();
      o.AddComponent<Idle>();
    }
  });
  app.LoadSceneNow(0);
  app.RunFrames(3);
  for (auto _ : state) app.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000);

// Hook dispatch with pooled objects lying inactive: 100 active steppers and N inactive objects of
// three stepping components each. One call costs the time over 100.
void BM_HookDispatch(benchmark::State& state) {
  engine::Application app;
  const int inactive = static_cast<int>(state.range(0));
  constexpr int ACTIVE = 100;
  app.Scenes().Register(0, "Bench", [inactive](engine::Scene& s) {
    for (int i = 0; i < ACTIVE + inactive / 3; ++i) {
      auto& o = s.CreateObject("O");
      o.AddComponent<Stepper>();
      if (i < ACTIVE) continue;
      o.AddComponent<Stepper>();
      o.AddComponent<Stepper>();
      o.SetActive(false);
    }
  });
  app.LoadSceneNow(0);
  app.RunFrames(3);
  for (auto _ : state) app.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * ACTIVE);
}
BENCHMARK(BM_HookDispatch)->ArgName("inactive")->Arg(0)->Arg(702)->Arg(2001);

// Hook dispatch from cold caches, as in a crowd: N steppers, each on its own object with ballast
// components of irregular sizes between them, and every cache emptied before each frame (outside
// the timing). One call costs the time over N.
class Ballast : public engine::Component {
 public:
  explicit Ballast(size_t bytes) : bytes(bytes) {}
  size_t bytes;
};
template <size_t BYTES>
class SizedBallast : public Ballast {
 public:
  SizedBallast() : Ballast(BYTES) {}
  char payload[BYTES] = {};
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_HookDispatchCold(benchmark::State& state) {
  engine::Application app;
  const int steppers = static_cast<int>(state.range(0));
  app.Scenes().Register(0, "Bench", [steppers](engine::Scene& s) {
    for (int i = 0; i < steppers; ++i) {
      auto& o = s.CreateObject("O");
      o.AddComponent<Stepper>();
      switch (i % 3) {
        case 0: o.AddComponent<SizedBallast<200>>(); break;
        case 1: o.AddComponent<SizedBallast<700>>(); break;
        default: o.AddComponent<SizedBallast<1500>>(); break;
      }
    }
  });
  app.LoadSceneNow(0);
  app.RunFrames(3);
  // Larger than the last-level cache.
  std::vector<char> flush(std::size_t{64} << 20);
  char sum = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < flush.size(); i += 64) sum = static_cast<char>(sum + ++flush[i]);
    const double start = ThreadSeconds();
    app.Tick(1.0f / 60);
    state.SetIterationTime(ThreadSeconds() - start);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * steppers);
}
BENCHMARK(BM_HookDispatchCold)->ArgName("n")->Arg(10000)->UseManualTime()->Iterations(50);

void BM_EventRaise(benchmark::State& state) {
  engine::Event<int> e;
  struct Sink {
    long total = 0;
    void On(int v) { total += v; }
  } sinks[8];
  for (auto& s : sinks) e.Add(&s, &Sink::On);
  for (auto _ : state) e.Raise(1);
  benchmark::DoNotOptimize(sinks[0].total);
}
BENCHMARK(BM_EventRaise);

}  // namespace

BENCHMARK_MAIN();
