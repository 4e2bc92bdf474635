/*
 * Writes the player's side of the trace in two ways: PoseTracer samples the pose at an interval of
 * game time, and listeners on the player write a line when it dies, respawns, or changes mode or
 * costume. AttachPlayerTrace sets up both and adds the player's listeners anew after each scene
 * load, so it has to be called before the load it should cover. The trace and the application are
 * held by reference and must outlive these listeners.
 */
#include "app/sim/player_trace.h"

#include <cmath>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "engine/physics/character_mover.h"
#include "game/player/costume_template.h"
#include "game/player/player.h"

namespace sim {

namespace {

// Rounded to `decimals` places, so traces read and compare cleanly.
double Round(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

Json Position(engine::Vector3 p) { return Json::array({Round(p.x, 2), Round(p.y, 2), Round(p.z, 2)}); }

// Writes the player's pose lines; lives as a system so it ticks with the frames it describes.
class PoseTracer : public engine::System {
 public:
  explicit PoseTracer(engine::Application& app) : _app(app) {}
  void Configure(Trace* trace, double every) {
    _trace = trace;
    _every = every;
  }
  int Order() const override { return engine::SystemOrder::OBSERVERS; }
  void LateFrame() override {
    if (!_trace || _every <= 0) return;
    double now = _app.GetTime().GameTime();
    // The small slack lets a frame count when summed frame times land a hair short of the due
    // time.
    if (now + 1e-9 < _next) return;
    // Counts from this frame, not from the due time, so a long frame is not followed by a burst of
    // lines. With an interval of 0.1 and frames of 0.04, a line at 0.04 makes 0.14 due, and the
    // next comes at 0.16. Moving it before the player check also limits the search to once per
    // interval.
    _next = now + _every;
    auto* player = _app.ActiveScene().FindComponent<Kelvane::Player::Player>();
    if (!player) return;
    auto& t = player->GetTransform();
    Json line{{"position", Position(t.Position())}, {"yaw", Round(t.EulerAngles().y, 1)}};
    // Without a mover the line leaves out "grounded" and "speed" rather than giving them made-up
    // values.
    if (auto* mover = player->GetComponent<engine::CharacterMover>()) {
      line["grounded"] = mover->IsGrounded();
      line["speed"] = Round(mover->Velocity().Magnitude(), 2);
    }
    line["dead"] = player->IsDead();
    _trace->Write(TraceEvent::PLAYER_POSE, std::move(line));
  }

 private:
  engine::Application& _app;
  Trace* _trace = nullptr;
  double _every = 0;
  double _next = 0;
};

}  // namespace

void AttachPlayerTrace(engine::Application& app, Trace& trace, double poseEverySeconds) {
  if (poseEverySeconds > 0) app.GetSystem<PoseTracer>().Configure(&trace, poseEverySeconds);
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    auto* player = app.ActiveScene().FindComponent<Kelvane::Player::Player>(true);
    if (!player) return;
    engine::Handle<Kelvane::Player::Player> handle(player);
    player->OnDead.AddListener([&trace, handle] {
      if (auto* p = handle.Get())
        trace.Write(TraceEvent::PLAYER_DIED, {{"position", Position(p->GetTransform().Position())}});
    });
    player->OnRespawn.AddListener([&trace, handle] {
      if (auto* p = handle.Get())
        trace.Write(TraceEvent::PLAYER_RESPAWNED, {{"position", Position(p->GetTransform().Position())}});
    });
    // Giant and attack changes share one event type; the key in the line tells which of the two
    // changed.
    player->OnGiantModeChanged.AddListener([&trace](bool giant) {
      trace.Write(TraceEvent::PLAYER_MODE, {{"giant", giant}});
    });
    player->OnAttackModeChanged.AddListener([&trace](bool attack) {
      trace.Write(TraceEvent::PLAYER_MODE, {{"attack", attack}});
    });
    // A null costume is written as an empty name.
    player->OnCostumeChanged.AddListener([&trace](const Kelvane::Player::CostumeTemplate* costume, bool giant) {
      trace.Write(TraceEvent::COSTUME_CHANGED,
                  {{"who", "player"},
                   {"costume", costume ? std::string_view(costume->Name()) : std::string_view()},
                   {"giant", giant}});
    });
  });
}

}  // namespace sim
