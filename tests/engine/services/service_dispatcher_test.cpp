/*
 * Checks when and on which thread delayed work runs in the dispatcher's two modes. By default the
 * delay is counted in application frames; in WorkerThread mode a separate thread waits it out in
 * real time. Either way the work is posted to the application's main-thread queue and runs when a
 * frame drains it, so the tests let the delay pass and then tick.
 */
#include "engine/services/service_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/services/simulated_consent.h"

namespace {

using engine::ServiceDispatcher;

TEST(ServiceDispatcher, FramesModeDeliversAtTheFrameStartAfterTheDelayInPostingOrder) {
  engine::Application app;
  auto dispatcher = ServiceDispatcher::Create(app);
  std::vector<int> ran;
  dispatcher->After(0.1, [&] { ran.push_back(2); });
  dispatcher->After(0.05, [&] { ran.push_back(1); });
  dispatcher->After(0.1, [&] { ran.push_back(3); });
  // A delay of zero does not run the work inside After; it still waits for the first frame.
  dispatcher->After(0, [&] { ran.push_back(0); });
  EXPECT_TRUE(ran.empty()) << "nothing runs outside the main-thread queue";
  app.Tick(1.0f / 60);
  EXPECT_EQ(ran, (std::vector<int>{0}));
  app.RunFrames(6);  // 0.1 s of frames: the work is handed over, then drained a frame later
  app.Tick(1.0f / 60);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

TEST(ServiceDispatcher, FramesModeRunsOnRealTimeWhileGameTimeIsFrozen) {
  engine::Application app;
  auto dispatcher = ServiceDispatcher::Create(app);
  // Scale 0 stops game time, so work that counted game time would never fall due.
  app.GetTime().SetTimeScale(0);
  bool ran = false;
  dispatcher->After(1.0, [&] { ran = true; });
  app.RunSeconds(1.1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(app.GetTime().GameTime(), 0.0);
}

TEST(ServiceDispatcher, WorkerThreadCallbacksReachTheGameOnlyOnTheMainThread) {
  engine::Application app;
  auto dispatcher = ServiceDispatcher::Create(app, ServiceDispatcher::Mode::WorkerThread);
  engine::SimulatedConsentSettings settings;
  settings.answer = engine::ConsentAnswer::NotRequired;
  settings.updateSeconds = 0.01;
  auto consent = std::make_shared<engine::SimulatedConsent>(settings, dispatcher);

  const auto mainThread = std::this_thread::get_id();
  // Atomic so that the count could be read here without a data race even if the handler ran on the
  // worker thread.
  std::atomic<int> calls{0};
  std::thread::id calledOn;
  consent->RequestConsentInfoUpdate({}, [&](const std::optional<engine::ConsentError>& error) {
    EXPECT_FALSE(error);
    calledOn = std::this_thread::get_id();
    ++calls;
  });
  // The worker posts once the latency has passed; the handler still waits for a frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits without ticking, so the posted work stays in the queue where it can be counted. The
  // deadline turns a missing post into a failed assertion instead of an endless loop.
  while (app.MainThread().Pending() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(app.MainThread().Pending(), 1u);
  EXPECT_EQ(calls.load(), 0);
  EXPECT_EQ(consent->Status(), engine::ConsentStatus::Unknown) << "state changes on the main thread too";
  app.Tick(1.0f / 60);
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_EQ(consent->Status(), engine::ConsentStatus::NotRequired);
}

TEST(ServiceDispatcher, WorkerThreadStopsCleanlyWithWorkStillWaiting) {
  engine::Application app;
  bool ran = false;
  {
    auto dispatcher = ServiceDispatcher::Create(app, ServiceDispatcher::Mode::WorkerThread);
    // A minute's delay cannot pass during the test, so leaving the block has to end the worker
    // early and drop the work. The flag is declared outside because the callback refers to it.
    dispatcher->After(60, [&] { ran = true; });
    EXPECT_EQ(dispatcher->Waiting(), 1u);
  }
  app.RunFrames(2);
  EXPECT_FALSE(ran);
}

}  // namespace
