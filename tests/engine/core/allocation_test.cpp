/*
 * Replaces the global allocation functions with counting ones and checks that a scene of 50
 * objects, after a short warm-up, runs 600 frames without a single allocation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/core/recorder.h"

// Counts every allocation in this test program, so a test can tell whether the frame loop allocates.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  // malloc may return null for size 0, which would look like a failure here, while operator new
  // must return a real pointer.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call either form of delete, so both must match malloc with free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Busy : public engine::Component {
 public:
  int steps = 0;
  engine::Event<int> OnStep;

 protected:
  void FrameStep() override { OnStep.Raise(++steps); }
  void AfterFrameSteps() override {}
  void PhysicsStep() override {}
};

class Quiet : public engine::Component {};

struct Sink {
  long total = 0;
  void On(int v) { total += v; }
};

TEST(FrameLoop, AllocatesNothingPerFrameInSteadyState) {
  engine::Application app;
  Sink sink;
  testing_support::RegisterScene(app, 0, [&](engine::Scene& s) {
    for (int i = 0; i < 50; ++i) {
      auto& o = s.CreateObject("O");
      o.AddComponent<Busy>().OnStep.Add(&sink, &Sink::On);
      o.AddComponent<Quiet>();
    }
  });
  app.LoadSceneNow(0);
  app.RunFrames(5);  // first frames start components and drop unused hooks
  long before = g_allocations.load();
  app.RunFrames(600);
  EXPECT_EQ(g_allocations.load() - before, 0);
  // Shows that the events really reached the sink, so the zero above does not come from an idle
  // loop.
  EXPECT_GT(sink.total, 0);
}

}  // namespace
