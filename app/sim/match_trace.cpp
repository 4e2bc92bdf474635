/*
 * Hooks trace writers onto a scene's level timers, leaderboards and kill feeds. AttachMatchTrace
 * hands the trace to the MatchTracer system; from then on SceneBuilt finds those components and
 * adds listeners that turn their events into trace lines, with Rows and Label shaping the data. A
 * scene built before that call gets no listeners, because SceneBuilt returns early without a
 * trace. The listeners keep references to the trace and the application, so both must outlive the
 * events they listen to.
 */
#include "app/sim/match_trace.h"

#include <cmath>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "engine/ui/text.h"
#include "game/core/level_timer.h"
#include "game/match/kill_board.h"
#include "game/match/kill_board_string.h"
#include "game/match/leaderboard.h"
#include "game/match/leaderboard_string.h"

namespace sim {

namespace {

// Halves round away from zero. Round(12.34567, 3) scales to 12345.67, rounds to 12346 and gives
// 12.346. Round(-0.0004, 3) rounds to minus zero, which compares equal to 0 and so takes the plain
// 0.0.
double Round(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(v * scale) / scale;
  return rounded == 0 ? 0.0 : rounded;  // no "-0.0" in the trace
}

Json Rows(const Kelvane::Leaderboard& board) {
  Json rows = Json::array();
  board.ForEachString([&](const Kelvane::LeaderboardString& row) {
    rows.push_back({{"name", row.CharacterName()},
                    {"place", row.CurrentPlace()},
                    {"kills", row.CurrentKillsAmount()},
                    {"money", row.CurrentMoneyAmount()},
                    {"player", row.IsPlayer()}});
  });
  return rows;
}

// A null text still gives both keys, with empty strings, so the kill-feed listener can read "name"
// and "color" without a check of its own.
Json Label(const engine::Text* text) {
  if (!text) return {{"name", ""}, {"color", ""}};
  return {{"name", text->GetText()}, {"color", engine::Color32(text->GetColor()).ToHex()}};
}

// Subscribes when a scene's objects exist and before their enabled hooks run, so the trace hears
// the timer's end before the handlers the scene binds to it (the big board among them).
class MatchTracer : public engine::System {
 public:
  explicit MatchTracer(engine::Application& app) : _app(app) {}
  void Configure(Trace* trace) { _trace = trace; }
  int Order() const override { return engine::SystemOrder::OBSERVERS; }

  void SceneBuilt(engine::Scene& scene) override {
    if (!_trace) return;
    Trace& trace = *_trace;
    engine::Application& app = _app;

    std::vector<Kelvane::Core::LevelTimer*> timers;
    scene.FindComponents<Kelvane::Core::LevelTimer>(timers, true);
    for (Kelvane::Core::LevelTimer* timer : timers) {
      // The listener holds a handle instead of the raw pointer and asks it again when the event
      // fires; if it gives null by then, no line is written.
      engine::Handle<Kelvane::Core::LevelTimer> handle(timer);
      timer->OnTimerEnd.AddListener([&trace, &app, handle] {
        const Kelvane::Core::LevelTimer* t = handle.Get();
        if (!t) return;
        trace.Write(TraceEvent::TIMER_END, {{"level_time", Round(app.GetTime().LevelTime(), 3)},
                                            {"time_left", Round(t->TimeLeft(), 3)},
                                            {"level_length", t->LevelTime()}});
      });
    }

    std::vector<Kelvane::Leaderboard*> boards;
    scene.FindComponents<Kelvane::Leaderboard>(boards, true);
    for (Kelvane::Leaderboard* board : boards) {
      engine::Handle<Kelvane::Leaderboard> handle(board);
      // One writer serves the three events below: each listener keeps its own copy, and `reason`
      // tells their lines apart. The rows are read when the event fires, so a line shows the board
      // as it stands at that moment.
      auto write = [&trace, handle](const char* reason) {
        if (const Kelvane::Leaderboard* b = handle.Get())
          trace.Write(TraceEvent::LEADERBOARD, {{"reason", reason}, {"rows", Rows(*b)}});
      };
      board->OnSorted.AddListener([write] { write("sorted"); });
      board->OnBigBoardShown.AddListener([write] { write("end"); });
      board->OnPlayerMoneyAdded.AddListener([write] { write("x2_money"); });
    }

    std::vector<Kelvane::KillBoard::KillBoard*> feeds;
    scene.FindComponents<Kelvane::KillBoard::KillBoard>(feeds, true);
    for (Kelvane::KillBoard::KillBoard* feed : feeds) {
      engine::Handle<Kelvane::KillBoard::KillBoard> handle(feed);
      feed->OnEntryShown.AddListener([&trace, handle](Kelvane::KillBoard::KillBoardString& row) {
        const Kelvane::KillBoard::KillBoard* f = handle.Get();
        if (!f) return;
        Json killer = Label(row.KillerName());
        Json victim = Label(row.VictimName());
        trace.Write(TraceEvent::KILL_FEED, {{"killer", killer["name"]},
                                            {"killer_color", killer["color"]},
                                            {"victim", victim["name"]},
                                            {"victim_color", victim["color"]},
                                            {"shown", f->BoardStringsCount()}});
      });
    }
  }

 private:
  engine::Application& _app;
  Trace* _trace = nullptr;
};

}  // namespace

void AttachMatchTrace(engine::Application& app, Trace& trace) { app.GetSystem<MatchTracer>().Configure(&trace); }

}  // namespace sim
