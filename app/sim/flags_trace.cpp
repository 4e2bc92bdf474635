/*
 * Reports what happens to a loaded scene's flags as trace lines, by two routes. Captures, losses
 * and payouts are written straight from events, while the progress bar is polled by a system once
 * a frame and written only on a change. Each scene load adds listeners to the flags found and
 * gives the system a new list to watch. Both routes keep a reference or pointer to the trace, so
 * it must outlive them.
 */
#include "app/sim/flags_trace.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "engine/core/system.h"
#include "game/economy/wallet.h"
#include "game/match/flag.h"
#include "game/match/flag_color.h"
#include "game/match/flag_money_sender_by_time.h"

namespace sim {

namespace {

using Kelvane::Flag;
using Kelvane::FlagColor;

constexpr float QUARTER = 25.0f;

const char* ColorName(FlagColor color) {
  switch (color) {
    case FlagColor::Red: return "red";
    case FlagColor::Yellow: return "yellow";
    case FlagColor::Blue: return "blue";
    case FlagColor::DarkBlue: return "dark_blue";
    default: return "gray";
  }
}

// Keeps one decimal: 33.333 is scaled to 333.33, rounded to 333 and returned as 33.3.
double Round1(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

// Watches the shown bar of each flag of the scene after every frame's steps.
class FlagProgressTracer : public engine::System {
 public:
  explicit FlagProgressTracer(engine::Application&) {}
  int Order() const override { return engine::SystemOrder::OBSERVERS; }

  // Starts every flag as gray in quarter 0. A flag first seen as red at 60 therefore gets a line
  // at the next LateFrame, while a gray one below 25 stays silent until it changes.
  void Watch(Trace& trace, std::vector<Flag*> flags) {
    _trace = &trace;
    _flags.clear();
    for (Flag* flag : flags) _flags.push_back({engine::Handle<Flag>(flag), FlagColor::Gray, 0});
  }

  void LateFrame() override {
    if (!_trace) return;
    for (Watched& w : _flags) {
      Flag* flag = w.flag.Get();
      if (!flag) continue;
      const FlagColor team = flag->CurrentInvadersTeamColor();
      // A mark counts once it is reached: 25.0 is quarter 1, 24.9 still quarter 0. A jump from 20
      // to 55 in one frame goes from quarter 0 to 2 and gives a single line with mark 50; draining
      // straight back names 50 too.
      const int quarter = static_cast<int>(std::floor(flag->TotalProgress() / QUARTER));
      if (team == w.team && quarter == w.quarter) continue;
      Json line{{"flag", flag->Object().Name()},
                {"team", ColorName(team)},
                {"holder", ColorName(flag->CurrentFlagColor())},
                {"progress", Round1(flag->TotalProgress())}};
      // Rising past a mark names that mark; draining below one names the mark left behind.
      if (team == w.team) line["mark"] = static_cast<int>(QUARTER) * (quarter > w.quarter ? quarter : w.quarter);
      _trace->Write(TraceEvent::FLAG_PROGRESS, std::move(line));
      w.team = team;
      w.quarter = quarter;
    }
  }

  // Drops the flags with their scene but keeps the trace, so LateFrame has nothing to visit until
  // the next Watch.
  void SceneUnloading(engine::Scene&) override { _flags.clear(); }

 private:
  struct Watched {
    engine::Handle<Flag> flag;
    FlagColor team;
    int quarter;
  };
  Trace* _trace = nullptr;
  std::vector<Watched> _flags;
};

void TraceFlag(Trace& trace, Flag& flag) {
  // The listeners hold this handle instead of the reference and write nothing once it is empty.
  engine::Handle<Flag> handle(&flag);
  flag.OnCaptured.AddListener([&trace, handle](FlagColor color) {
    if (handle) trace.Write(TraceEvent::FLAG_CAPTURED, {{"flag", handle->Object().Name()}, {"team", ColorName(color)}});
  });
  flag.OnLost.AddListener([&trace, handle](FlagColor color) {
    if (handle) trace.Write(TraceEvent::FLAG_LOST, {{"flag", handle->Object().Name()}, {"team", ColorName(color)}});
  });
  // The sender is optional; a flag without one at load time gets no payout lines.
  if (auto* sender = flag.GetComponent<Kelvane::FlagMoneySenderByTime>()) {
    sender->OnMoneySent.AddListener([&trace, handle] {
      if (!handle) return;
      trace.Write(TraceEvent::FLAG_PAID, {{"flag", handle->Object().Name()},
                                          {"amount", Kelvane::Wallet::MoneyByCaptureFlag()},
                                          {"money", Kelvane::Wallet::CurrentMoney()}});
    });
  }
}

}  // namespace

void AttachFlagsTrace(engine::Application& app, Trace& trace) {
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    std::vector<Flag*> flags;
    app.ActiveScene().FindComponents(flags, true);
    for (Flag* flag : flags) TraceFlag(trace, *flag);
    // A scene without flags does not ask for the tracer unless one already exists, which then gets
    // an empty list. The list is moved away here, so the TraceFlag loop has to come first.
    if (!flags.empty() || app.FindSystem<FlagProgressTracer>())
      app.GetSystem<FlagProgressTracer>().Watch(trace, std::move(flags));
  });
}

}  // namespace sim
