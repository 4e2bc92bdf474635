/*
 * Keeps the level's rows ordered by kills and shows them on the small board, then on the big one.
 * Scores come from two sources: the static AddKill marks a player kill in application-wide state
 * for the next FrameStep, while FrameStep itself scores another row when its random time is due.
 * Both paths then sort, renumber the rows and raise OnSorted. The timer's end leads to
 * ShowBigBoard, which disables this component.
 */
#include "game/match/leaderboard.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout.h"
#include "game/combat/kill_credit.h"
#include "game/core/level_timer.h"
#include "game/economy/wallet.h"
#include "game/match/leaderboard_string.h"

namespace Kelvane {

namespace {

// State shared by all boards of one application. The static AddKill has no board to work on, so it
// reaches the player's row through this and leaves isPlayerKill for a board's FrameStep to clear.
struct LeaderboardState {
  engine::Handle<LeaderboardString> playerStrings;
  bool isPlayerKill = false;
  bool listensToKillCredit = false;
};

LeaderboardState& State() { return engine::Application::Current().State<LeaderboardState>(); }

}  // namespace

void Leaderboard::SetTimer(Core::LevelTimer* timer) {
  // The handler moves to the new timer only if the board was listening; otherwise Enabled connects
  // it later.
  const bool listening = IsActiveAndEnabled();
  Unsubscribe();
  _timer.Reset(timer);
  if (listening) Subscribe();
}

void Leaderboard::SetSmallBoard(engine::GameObject* smallBoard) { _smallBoard.Reset(smallBoard); }
void Leaderboard::SetSmallBoardGrid(engine::GridLayout* grid) { _smallBoardGrid.Reset(grid); }

void Leaderboard::SetSmallBoardStrings(const std::vector<LeaderboardString*>& strings) {
  _smallBoardStrings.assign(strings.begin(), strings.end());
}

void Leaderboard::SetBigBoardCanvasGroup(engine::CanvasGroup* canvasGroup) { _bigBoardCanvasGroup.Reset(canvasGroup); }
void Leaderboard::SetBigBoardGrid(engine::GridLayout* grid) { _bigBoardGrid.Reset(grid); }

void Leaderboard::SetTimeToAddKill(float minSeconds, float maxSeconds) {
  _minTimeToAddKill = minSeconds;
  _maxTimeToAddKill = maxSeconds;
}

void Leaderboard::SetFireworksEffect(engine::ParticleEffect* effect) { _fireworksEffect.Reset(effect); }

void Leaderboard::SetButtons(const std::vector<engine::Button*>& buttons) {
  _buttons.assign(buttons.begin(), buttons.end());
}

void Leaderboard::AddKill() {
  LeaderboardState& state = State();
  LeaderboardString* row = state.playerStrings.Get();
  // Without a loaded player row the kill is dropped, and no sort is requested.
  if (!row) return;
  row->AddKill(Wallet::MoneyByKill());
  state.isPlayerKill = true;
}

LeaderboardString* Leaderboard::PlayerStrings() { return State().playerStrings.Get(); }

std::vector<LeaderboardString*> Leaderboard::Strings() const {
  std::vector<LeaderboardString*> rows;
  for (const auto& handle : _smallBoardStrings)
    if (LeaderboardString* row = handle.Get()) rows.push_back(row);
  return rows;
}

void Leaderboard::Created() {
  // The kill credit's seam lives as long as the application, as the player's row does: listen once.
  LeaderboardState& state = State();
  // A second registration, made by the board of a later scene, would count each player kill twice.
  if (state.listensToKillCredit) return;
  KillCredit::OnTimerLevelKill().Add(&Leaderboard::AddKill);
  state.listensToKillCredit = true;
}

void Leaderboard::Enabled() { Subscribe(); }

void Leaderboard::Disabled() { Unsubscribe(); }

void Leaderboard::Subscribe() {
  if (Core::LevelTimer* timer = _timer.Get()) {
    _timerEnd = timer->OnTimerEnd.Connect(this, &Leaderboard::ShowBigBoard);
  }
}

void Leaderboard::Unsubscribe() { _timerEnd.Release(); }

void Leaderboard::BeforeFirstFrame() {
  _nextTimeToAddKill = App().GetTime().LevelTime() + _startDelay;
  LeaderboardState& state = State();
  std::vector<LeaderboardString*> rows = Strings();
  for (size_t i = 0; i < rows.size(); ++i) {
    // Places start at 1 and follow the scene's order; nothing is sorted before the first score.
    rows[i]->UpdatePlace(static_cast<int>(i) + 1);
    if (rows[i]->IsPlayer()) state.playerStrings.Reset(rows[i]);
  }
}

void Leaderboard::FrameStep() {
  LeaderboardState& state = State();
  // Handled before the timer check, so a player kill is sorted even while the timer is not
  // running. Several kills since the last frame share one sort, and a simulated kill due now waits
  // for the next frame.
  if (state.isPlayerKill) {
    Sort();
    ReLayGrid();
    state.isPlayerKill = false;
    OnSorted.Raise();
    return;
  }
  Core::LevelTimer* timer = _timer.Get();
  if (!timer || !timer->IsActive()) return;
  const double now = App().GetTime().LevelTime();
  if (!engine::Time::IsLater(now, _nextTimeToAddKill)) return;
  if (std::optional<size_t> index = GetRandomStringIndex()) {
    _smallBoardStrings[*index]->AddKill(Wallet::MoneyByKill());
    Sort();
    ReLayGrid();
    OnSorted.Raise();
  }
  // Counted from this frame, not from the moment the kill was due: due at 40, handled at 40.02
  // with a draw of 5, the next comes at 45.02. It is also drawn again when no row could be scored,
  // so the search is not repeated each frame.
  _nextTimeToAddKill = now + App().GetRandom().Range(_minTimeToAddKill, _maxTimeToAddKill);
}

std::optional<size_t> Leaderboard::GetRandomStringIndex() {
  // Drawing among the other rows only, rather than redrawing while the draw hits the player's
  // row, cannot hang on a board that holds nothing but the player's row. Counted, then walked to
  // the one drawn, without a list per draw.
  const auto other = [](const engine::Handle<LeaderboardString>& handle) {
    const LeaderboardString* row = handle.Get();
    return row && !row->IsPlayer();
  };
  int count = 0;
  for (const auto& handle : _smallBoardStrings) count += other(handle) ? 1 : 0;
  if (count == 0) return std::nullopt;
  int drawn = App().GetRandom().Range(0, count);
  // The player's row fails the first test and so does not use up a step of the draw. With rows
  // other, player, other and a draw of 1, index 0 lowers it to 0, index 1 is skipped and index 2
  // is returned.
  for (size_t i = 0; i < _smallBoardStrings.size(); ++i)
    if (other(_smallBoardStrings[i]) && drawn-- == 0) return i;
  return std::nullopt;
}

void Leaderboard::Sort() {
  // Dead handles are removed first because the comparisons below dereference every entry.
  std::erase_if(_smallBoardStrings, [](const auto& handle) { return !handle; });
  // Kills are the only key; equal rows keep their order, so a tie never overtakes. An insertion
  // sort: stable like std::stable_sort, without its buffer, and the board is a dozen rows.
  for (size_t i = 1; i < _smallBoardStrings.size(); ++i) {
    // Kills 5, 3, 5 become 5, 5, 3: the last row passes the 3 but stops behind the equal 5.
    for (size_t j = i;
         j > 0 && _smallBoardStrings[j]->CurrentKillsAmount() > _smallBoardStrings[j - 1]->CurrentKillsAmount(); --j)
      std::swap(_smallBoardStrings[j], _smallBoardStrings[j - 1]);
  }
}

// Applies the list's order to the screen. The grid stays disabled until every row has its new
// sibling index. Places count live rows only, so a destroyed row leaves no gap in the numbering.
void Leaderboard::ReLayGrid() {
  engine::GridLayout* grid = _smallBoardGrid.Get();
  if (grid) grid->SetEnabled(false);
  size_t place = 0;
  for (const auto& handle : _smallBoardStrings) {
    LeaderboardString* row = handle.Get();
    if (!row) continue;
    row->UpdatePlace(static_cast<int>(place) + 1);
    row->GetTransform().SetSiblingIndex(place);
    ++place;
  }
  if (grid) grid->SetEnabled(true);
}

void Leaderboard::ShowBigBoard() {
  // The board opens once; a later call would move the rows and start the button tweens again.
  if (_isBigBoardShown) return;
  engine::GridLayout* bigGrid = _bigBoardGrid.Get();
  if (bigGrid) bigGrid->SetEnabled(false);
  if (engine::GridLayout* smallGrid = _smallBoardGrid.Get()) smallGrid->SetEnabled(false);
  if (engine::GameObject* smallBoard = _smallBoard.Get()) smallBoard->SetActive(false);
  for (LeaderboardString* row : Strings()) {
    if (bigGrid) row->GetTransform().SetParent(&bigGrid->GetTransform(), true);
    // Set after the move to the new parent, so the row ends at scale one whatever the move did to
    // it.
    row->GetTransform().SetLocalScale(engine::Vector3::One());
  }
  if (bigGrid) bigGrid->SetEnabled(true);
  if (engine::CanvasGroup* group = _bigBoardCanvasGroup.Get()) {
    group->SetAlpha(1);
    group->SetInteractable(true);
    group->SetBlocksPointerEvents(true);
  }
  // The first button starts at once and the other two together after the delay. With the defaults
  // they finish at 0.2 and 0.3 seconds. Further buttons are left alone.
  for (size_t i = 0; i < _buttons.size() && i < SHOWN_BUTTONS; ++i)
    if (engine::Button* button = _buttons[i].Get()) ShowButton(*button, i == 0 ? 0.0f : _showButtonsDelay);
  // Set before the event, so observers already see IsBigBoardShown as true. Disabling the
  // component ends the simulated kills.
  _isBigBoardShown = true;
  SetEnabled(false);
  OnBigBoardShown.Raise();
}

void Leaderboard::ShowButton(engine::Button& button, float delay) {
  engine::Tween::Scale(button.GetTransform(), 1.0f, _showButtonDuration).SetEase(_showButtonsEase).SetDelay(delay);
}

void Leaderboard::AddMoneyForPlayer() {
  if (engine::ParticleEffect* fireworks = _fireworksEffect.Get()) fireworks->Play();
  // Adding the row's own amount doubles it: 150 becomes 300. Kills do not change, so no sort is
  // needed, and the wallet is not paid here.
  if (LeaderboardString* row = PlayerStrings()) row->AddMoney(row->CurrentMoneyAmount());
  OnPlayerMoneyAdded.Raise();
}

}  // namespace Kelvane
