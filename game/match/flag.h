#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/match/flag_color.h"

namespace Kelvane {

class FlagColorChanger;
class FlagInvader;
class FlagMoneySenderByTime;
class FlagView;

// A flag standing in its trigger zone. Fighters carrying a FlagInvader are counted per team
// while they are in the zone; each frame the team that outnumbers all the others together fills
// its capture bar, a full bar gives it the flag, and a challenger first drains every bar until
// the one the flag follows is empty, when the flag turns gray again. A lone yellow fighter counts
// as the player with its clones: clone count + 2.
//
// Teams have four slots: red 0 (gray fighters count as red), yellow 1, blue 2, dark blue 3.
// Required companions on the same object: FlagMoneySenderByTime, FlagColorChanger, FlagView.
class Flag : public engine::Component {
 public:
  static constexpr int TEAM_COUNT = 4;
  static constexpr float MAX_PROGRESS = 100.0f;
  static constexpr float DEFAULT_CAPTURE_SPEED = 2.0f;

  // The slot counting fighters of `color`, and the colour of a slot (Gray outside 0 to 3).
  static int TeamSlot(FlagColor color);
  static FlagColor SlotColor(int slot);

  // Scene setting: the player's clones controller, read through its ClonesCount() each frame.
  // Any component with an int ClonesCount() serves; none counts no clones.
  template <class ClonesController>
  void SetClonesController(ClonesController* controller) {
    if (!controller) {
      _clonesCount = nullptr;
      return;
    }
    engine::Handle<ClonesController> handle(controller);
    _clonesCount = [handle] {
      ClonesController* c = handle.Get();
      return c ? static_cast<int>(c->ClonesCount()) : 0;
    };
  }
  // Bar points per second for each fighter of advantage.
  float DefaultCaptureSpeed() const { return _defaultCaptureSpeed; }
  void SetDefaultCaptureSpeed(float speed) { _defaultCaptureSpeed = speed; }

  // Takes a fighter out of the count (its death). Lowers its team's count even when it was not
  // listed, never below 0; leaves the invader's own flag reference alone.
  void ForceLeftFromZone(FlagInvader& invader);

  // The team that holds the flag; Gray when nobody does.
  FlagColor CurrentFlagColor() const { return _currentFlagColor; }
  // The team whose bar the flag follows (challenger or holder); Gray when it follows none.
  FlagColor CurrentInvadersTeamColor() const { return _currentInvadersTeamColor; }
  // The bar shown: the followed team's bar, 0 to 100.
  float TotalProgress() const { return _totalProgress; }
  float CaptureProgress(int slot) const;
  int AlliesInZone(int slot) const;
  size_t InvadersInZoneCount() const { return _invadersInZone.size(); }
  bool IsInZone(const FlagInvader& invader) const;
  // The clones counted for a lone yellow fighter now.
  int ClonesCount() const;
  // Each team's strength from the counts in the zone now; the greatest above 0 dominates.
  std::array<int, TEAM_COUNT> TeamStrengths() const;

  // Scene events: the yellow team captured the flag; a yellow flag was lost.
  engine::Event<> OnPlayerCapturedFlag;
  engine::Event<> OnPlayerLoseFlag;
  // For observers (the simulator's trace): a team took the flag, after its colour changed.
  engine::Event<FlagColor> OnCaptured;
  // The holder of this colour lost the flag, after it turned gray.
  engine::Event<FlagColor> OnLost;

  // Every created flag of the application, in its scene's order (all scenes mixed).
  static const std::vector<Flag*>& Registered(engine::Application& app);

 protected:
  void Created() override;
  void Destroyed() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;
  void TriggerEntered(engine::Collider& other) override;
  void TriggerLeft(engine::Collider& other) override;

 private:
  struct ZoneEntry {
    // Still readable while a destroyed invader takes its leave; null once it is freed.
    engine::Handle<FlagInvader> invader;
    // The slot counted at entry, so a colour changed inside the zone leaves the right count.
    int slot;
  };

  void FindCompanions();
  void Enter(FlagInvader& invader);
  void Leave(FlagInvader& invader);
  engine::PoolVector<ZoneEntry>::iterator FindEntry(const FlagInvader& invader);
  void LowerCount(int slot);
  // Drops invaders freed without a leave report: a fighter knows only the last zone it entered,
  // so in overlapping zones its going reaches one flag at most.
  void ForgetGoneInvaders();
  void CaptureProcess(int slot, float step);
  void UnCaptureProcess(float step);
  void CapturedBy(FlagColor color);
  void LoseFlag();

  std::function<int()> _clonesCount;
  float _defaultCaptureSpeed = DEFAULT_CAPTURE_SPEED;
  engine::Handle<FlagMoneySenderByTime> _moneySender;
  engine::Handle<FlagColorChanger> _colorChanger;
  engine::Handle<FlagView> _view;
  engine::PoolVector<ZoneEntry> _invadersInZone;  // comes and goes with fighters: pooled
  FlagColor _currentInvadersTeamColor = FlagColor::Gray;
  FlagColor _currentFlagColor = FlagColor::Gray;
  std::array<float, TEAM_COUNT> _captureProgress{};
  std::array<int, TEAM_COUNT> _alliesInZone{};
  float _totalProgress = 0;
  engine::RegistryPlace<Flag> _listed;
};

}  // namespace Kelvane
