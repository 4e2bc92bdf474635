// Cost of one frame of the engine loop for scenes of many components, most of which override one hook.
#include <benchmark/benchmark.h>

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
