/*
 * Traces the size of the player's group and the grants that change it. Joins, reservations and
 * returns are written at once from the controllers' events, while the totals are compared once a
 * frame by a system and written only when they differ from the last line. Each scene load points
 * that system at the new scene's controllers and adds listeners to those that exist; either one
 * may be absent.
 */
#include "app/sim/group_trace.h"

#include <string>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "engine/core/system.h"
#include "game/drones/drones_pool.h"
#include "game/drones/player_drones_controller.h"
#include "game/player/clone/player_clone_pool.h"
#include "game/player/clone/player_clones_controller.h"

namespace sim {

namespace {

using Kelvane::Drones::PlayerDronesController;
using Kelvane::Player::Clone::PlayerClonesController;

// A controller without a pool counts as having no free clones, so the listeners need no check of
// their own.
int FreeClones(const PlayerClonesController& c) { return c.Pool() ? c.Pool()->FreeClonesAmount() : 0; }
int FreeDrones(const PlayerDronesController& c) { return c.Pool() ? c.Pool()->FreeDronesAmount() : 0; }

// Writes one "group_count" line at the end of each frame in which either count changed, so a
// kill of the whole group reads as one line, not one per member.
class GroupCountTracer : public engine::System {
 public:
  explicit GroupCountTracer(engine::Application&) {}
  int Order() const override { return engine::SystemOrder::OBSERVERS; }
  // Either controller may be null and then counts as 0. The last counts restart at 0, so a group
  // that begins with 5 clones is written at the first LateFrame, while an empty one writes
  // nothing.
  void Watch(Trace* trace, PlayerClonesController* clones, PlayerDronesController* drones) {
    _trace = trace;
    _clones.Reset(clones);
    _drones.Reset(drones);
    _lastClones = 0;
    _lastDrones = 0;
  }
  void LateFrame() override {
    if (!_trace) return;
    // An emptied handle reads as 0: if the controller goes while 3 clones were last reported, one
    // line with 0 follows.
    const int clones = _clones ? _clones->ClonesCount() : 0;
    const int drones = _drones ? _drones->DronesCount() : 0;
    // Only the net change of a frame matters. Going from 5 clones and 1 drone to 3 and 0 gives one
    // line; losing one clone and gaining another in the same frame gives none.
    if (clones == _lastClones && drones == _lastDrones) return;
    _lastClones = clones;
    _lastDrones = drones;
    _trace->Write(TraceEvent::GROUP_COUNT, {{"clones", clones}, {"drones", drones}});
  }

 private:
  Trace* _trace = nullptr;
  engine::Handle<PlayerClonesController> _clones;
  engine::Handle<PlayerDronesController> _drones;
  int _lastClones = 0;
  int _lastDrones = 0;
};

// The listeners live in the controller's own events, so the controller outlives every call.
void TraceClones(Trace& trace, PlayerClonesController& clones) {
  PlayerClonesController* c = &clones;
  // "count" is the size of this grant as the event gives it, while "clones" is the controller's
  // total, read while the event is being raised.
  clones.OnClonesJoined.AddListener([&trace, c](const std::string& placement, int count, bool paid) {
    trace.Write(TraceEvent::CLONES_JOINED,
                {{"placement", placement}, {"count", count}, {"paid", paid}, {"clones", c->ClonesCount()}});
  });
  // Reserved clones are reported against the pool's free amount, not the group total, and so are
  // returned ones.
  clones.OnClonesReserved.AddListener([&trace, c](const std::string& placement, int count) {
    trace.Write(TraceEvent::CLONES_RESERVED, {{"placement", placement}, {"count", count}, {"free", FreeClones(*c)}});
  });
  clones.OnReservedClonesReturned.AddListener([&trace, c](int count) {
    trace.Write(TraceEvent::CLONES_RETURNED, {{"count", count}, {"free", FreeClones(*c)}});
  });
}

// Follows the same scheme as TraceClones, but the drone events carry no count, so the lines have
// only the total or the free amount.
void TraceDrones(Trace& trace, PlayerDronesController& drones) {
  PlayerDronesController* d = &drones;
  drones.OnDroneJoined.AddListener([&trace, d](bool paid) {
    trace.Write(TraceEvent::DRONE_JOINED, {{"paid", paid}, {"drones", d->DronesCount()}});
  });
  drones.OnDroneReserved.AddListener([&trace, d] {
    trace.Write(TraceEvent::DRONE_RESERVED, {{"free", FreeDrones(*d)}});
  });
  drones.OnReservedDroneReturned.AddListener([&trace, d] {
    trace.Write(TraceEvent::DRONE_RETURNED, {{"free", FreeDrones(*d)}});
  });
}

}  // namespace

void AttachGroupTrace(engine::Application& app, Trace& trace) {
  app.OnSceneLoaded.AddListener([&app, &trace](int) {
    engine::Scene& scene = app.ActiveScene();
    auto* clones = scene.FindComponent<PlayerClonesController>(true);
    auto* drones = scene.FindComponent<PlayerDronesController>(true);
    // Called even when both controllers are missing, so that the tracer lets go of the previous
    // scene's controllers and its old counts.
    app.GetSystem<GroupCountTracer>().Watch(&trace, clones, drones);
    if (clones) TraceClones(trace, *clones);
    if (drones) TraceDrones(trace, *drones);
  });
}

}  // namespace sim
