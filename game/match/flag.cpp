/*
 * Runs the contest over one flag. Trigger callbacks keep the list of invaders and the counts per
 * slot; each frame FrameStep turns the counts into strengths, picks the dominating slot and either
 * drains the bars or fills that team's own. CapturedBy and LoseFlag carry out a change of holder,
 * driving the companions and raising the events. The followed colour and the holder are separate:
 * during a first capture the flag already follows a team while its holder is still Gray.
 */
#include "game/match/flag.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "game/match/flag_color_changer.h"
#include "game/match/flag_invader.h"
#include "game/match/flag_money_sender_by_time.h"
#include "game/match/flag_view.h"

namespace Kelvane {

namespace {
// Must equal TeamSlot(FlagColor::Yellow), or the lone player bonus goes to another team.
constexpr int YELLOW_SLOT = 1;
// A lone yellow fighter is the player: it counts its clones plus this.
constexpr int LONE_PLAYER_BONUS = 2;
using FlagRegistry = engine::ComponentRegistry<Flag>;
}  // namespace

const std::vector<Flag*>& Flag::Registered(engine::Application& app) { return app.State<FlagRegistry>().Items(); }

int Flag::TeamSlot(FlagColor color) {
  switch (color) {
    case FlagColor::Yellow: return 1;
    case FlagColor::Blue: return 2;
    case FlagColor::DarkBlue: return 3;
    default: return 0;
  }
}

// Not a full inverse of TeamSlot: Gray maps to slot 0, which comes back as Red, so gray fighters
// capture for red.
FlagColor Flag::SlotColor(int slot) {
  switch (slot) {
    case 0: return FlagColor::Red;
    case 1: return FlagColor::Yellow;
    case 2: return FlagColor::Blue;
    case 3: return FlagColor::DarkBlue;
    default: return FlagColor::Gray;
  }
}

float Flag::CaptureProgress(int slot) const {
  return slot >= 0 && slot < TEAM_COUNT ? _captureProgress[static_cast<size_t>(slot)] : 0.0f;
}

int Flag::AlliesInZone(int slot) const {
  return slot >= 0 && slot < TEAM_COUNT ? _alliesInZone[static_cast<size_t>(slot)] : 0;
}

bool Flag::IsInZone(const FlagInvader& invader) const {
  return std::any_of(_invadersInZone.begin(), _invadersInZone.end(),
                     [&](const ZoneEntry& e) { return e.invader.Get() == &invader; });
}

int Flag::ClonesCount() const { return _clonesCount ? std::max(0, _clonesCount()) : 0; }

std::array<int, Flag::TEAM_COUNT> Flag::TeamStrengths() const {
  std::array<int, TEAM_COUNT> strengths{};
  for (int i = 0; i < TEAM_COUNT; ++i) {
    int strength = _alliesInZone[static_cast<size_t>(i)];
    // Two or more yellow fighters count by number alone. One with 3 clones is worth 5, so against
    // two reds yellow gets 5 - 2 = 3 and red gets 2 - 1 = 1.
    if (i == YELLOW_SLOT && strength == 1) strength = ClonesCount() + LONE_PLAYER_BONUS;
    // The others count with their raw numbers: the clone bonus never weakens another team.
    for (int j = 0; j < TEAM_COUNT; ++j)
      if (j != i) strength -= _alliesInZone[static_cast<size_t>(j)];
    strengths[static_cast<size_t>(i)] = strength;
  }
  return strengths;
}

void Flag::Created() {
  _listed.Join(App().State<FlagRegistry>(), *this);
  FindCompanions();
}

void Flag::Destroyed() { _listed.Leave(); }

void Flag::FindCompanions() {
  _moneySender.Reset(GetComponent<FlagMoneySenderByTime>());
  _colorChanger.Reset(GetComponent<FlagColorChanger>());
  _view.Reset(GetComponent<FlagView>());
}

void Flag::BeforeFirstFrame() {
  // Companions not found at creation get a second lookup here, before the view is initialized.
  if (!_moneySender || !_colorChanger || !_view) FindCompanions();
  if (FlagView* view = _view.Get()) view->Initialize();
}

void Flag::TriggerEntered(engine::Collider& other) {
  if (FlagInvader* invader = other.Object().GetComponent<FlagInvader>()) Enter(*invader);
}

void Flag::TriggerLeft(engine::Collider& other) {
  if (FlagInvader* invader = other.Object().GetComponent<FlagInvader>()) Leave(*invader);
}

engine::PoolVector<Flag::ZoneEntry>::iterator Flag::FindEntry(const FlagInvader& invader) {
  return std::find_if(_invadersInZone.begin(), _invadersInZone.end(),
                      [&](const ZoneEntry& e) { return e.invader.Get() == &invader; });
}

void Flag::Enter(FlagInvader& invader) {
  // A repeated entry is ignored, so a fighter is counted once however often its entry is reported.
  if (FindEntry(invader) != _invadersInZone.end()) return;
  invader.SetFlag(this);
  const int slot = TeamSlot(invader.TeamColor());
  _invadersInZone.push_back({engine::Handle<FlagInvader>(&invader), slot});
  ++_alliesInZone[static_cast<size_t>(slot)];
}

void Flag::Leave(FlagInvader& invader) {
  auto it = FindEntry(invader);
  if (it == _invadersInZone.end()) return;
  // Copied out first, because erasing the entry invalidates the iterator.
  const int slot = it->slot;
  invader.RemoveFlag();
  _invadersInZone.erase(it);
  LowerCount(slot);
}

void Flag::ForceLeftFromZone(FlagInvader& invader) {
  int slot = TeamSlot(invader.TeamColor());
  if (auto it = FindEntry(invader); it != _invadersInZone.end()) {
    // The slot counted at entry wins over the present colour, so a fighter recoloured inside the
    // zone lowers the count it raised.
    slot = it->slot;
    _invadersInZone.erase(it);
  }
  LowerCount(slot);
}

void Flag::LowerCount(int slot) {
  int& count = _alliesInZone[static_cast<size_t>(slot)];
  count = std::max(0, count - 1);
}

void Flag::ForgetGoneInvaders() {
  for (auto it = _invadersInZone.begin(); it != _invadersInZone.end();) {
    if (it->invader) {
      ++it;
      continue;
    }
    LowerCount(it->slot);
    // The erase returns the next entry, which is why the loop header does not advance.
    it = _invadersInZone.erase(it);
  }
}

void Flag::FrameStep() {
  ForgetGoneInvaders();
  // An empty zone freezes the contest: bars neither fill nor drain, and the holder stays.
  if (_invadersInZone.empty()) return;

  const std::array<int, TEAM_COUNT> strengths = TeamStrengths();
  int dominating = -1;
  int advantage = 0;
  // Strictly greater: among equal strengths the lower slot keeps the lead.
  for (int i = 0; i < TEAM_COUNT; ++i) {
    if (strengths[static_cast<size_t>(i)] > advantage) {
      advantage = strengths[static_cast<size_t>(i)];
      dominating = i;
    }
  }
  // Nobody outnumbers the rest: two reds against two blues both come to 0, and the bars stand
  // still.
  if (dominating < 0) return;

  // An advantage of 3 at the default speed of 2 moves the bar 6 points per second, so an empty one
  // fills in about 17 seconds.
  const float step = _defaultCaptureSpeed * static_cast<float>(advantage) * App().GetTime().DeltaTime();
  // While the flag follows another team, the dominating one can only drain. Its own bar starts to
  // fill on a later frame, once LoseFlag has set the followed colour to Gray.
  if (_currentInvadersTeamColor != FlagColor::Gray && _currentInvadersTeamColor != SlotColor(dominating)) {
    UnCaptureProcess(step);
    // The exact comparison works because UnCaptureProcess clamps the bars at 0.
    if (_totalProgress == 0) LoseFlag();
  } else if (_totalProgress < MAX_PROGRESS) {
    CaptureProcess(dominating, step);
    // A holder refilling its partly drained bar reaches the maximum again without a second
    // capture.
    if (_totalProgress >= MAX_PROGRESS && _currentFlagColor != _currentInvadersTeamColor)
      CapturedBy(_currentInvadersTeamColor);
  }
  if (FlagView* view = _view.Get()) view->UpdateView(_totalProgress, _currentInvadersTeamColor);
}

void Flag::CaptureProcess(int slot, float step) {
  // Only a flag that follows nobody is claimed here; otherwise FrameStep has already checked that
  // it follows this slot.
  if (_currentInvadersTeamColor == FlagColor::Gray) _currentInvadersTeamColor = SlotColor(slot);
  float& bar = _captureProgress[static_cast<size_t>(slot)];
  bar = std::min(MAX_PROGRESS, bar + step);
  _totalProgress = bar;
}

void Flag::UnCaptureProcess(float step) {
  // Every team's bar drains; the shown bar is the last one that matched it before this drain.
  size_t followed = 0;
  for (size_t i = 0; i < _captureProgress.size(); ++i) {
    if (_totalProgress == _captureProgress[i]) followed = i;
    _captureProgress[i] = std::max(0.0f, _captureProgress[i] - step);
  }
  _totalProgress = _captureProgress[followed];
}

void Flag::CapturedBy(FlagColor color) {
  if (color == FlagColor::Yellow) {
    if (FlagMoneySenderByTime* sender = _moneySender.Get()) sender->StartTimer();
    OnPlayerCapturedFlag.Raise();
  }
  // Set after OnPlayerCapturedFlag, whose listeners still read the previous holder, but before
  // OnCaptured, whose listeners see the new one.
  _currentFlagColor = color;
  if (FlagColorChanger* changer = _colorChanger.Get()) changer->ChangeColor(color);
  OnCaptured.Raise(color);
}

void Flag::LoseFlag() {
  // Kept because the field is cleared before OnLost reports who lost the flag. Gray here means a
  // challenger was drained before it captured anything, so no loss is raised.
  const FlagColor holder = _currentFlagColor;
  if (holder == FlagColor::Yellow) {
    if (FlagMoneySenderByTime* sender = _moneySender.Get()) sender->StopTimer();
    OnPlayerLoseFlag.Raise();
  }
  _currentInvadersTeamColor = FlagColor::Gray;
  _currentFlagColor = FlagColor::Gray;
  if (FlagColorChanger* changer = _colorChanger.Get()) changer->ChangeColor(FlagColor::Gray);
  if (holder != FlagColor::Gray) OnLost.Raise(holder);
}

}  // namespace Kelvane
