#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/easing.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class GridLayout;
class ParticleEffect;
}  // namespace engine

namespace Kelvane {

namespace Core {
class LevelTimer;
}
class LeaderboardString;

// The timed level's leaderboard: one row per fighter, sorted by kills. The player's row is scored
// by the player's real kills (AddKill, reached from the kill credit); the board scores the other
// rows itself with simulated kills at random intervals while the level timer runs. When the timer
// ends the rows move onto the big end-of-match board, its buttons pop in, and the board stops.
//
// The player's row and the "player scored" flag belong to the running application, so they
// outlive scene loads; every new board names its player row again before its first frame.
class Leaderboard : public engine::Component {
 public:
  static constexpr float DEFAULT_MIN_TIME_TO_ADD_KILL = 1.0f;
  static constexpr float DEFAULT_MAX_TIME_TO_ADD_KILL = 10.0f;
  static constexpr float DEFAULT_START_DELAY = 30.0f;
  static constexpr float DEFAULT_SHOW_BUTTON_DURATION = 0.2f;
  static constexpr float DEFAULT_SHOW_BUTTONS_DELAY = 0.1f;
  // Buttons of the big board that pop in.
  static constexpr int SHOWN_BUTTONS = 3;

  // Scene settings.
  void SetTimer(Core::LevelTimer* timer);
  void SetSmallBoard(engine::GameObject* smallBoard);
  void SetSmallBoardGrid(engine::GridLayout* grid);
  // All rows, in their starting order.
  void SetSmallBoardStrings(const std::vector<LeaderboardString*>& strings);
  void SetBigBoardCanvasGroup(engine::CanvasGroup* canvasGroup);
  void SetBigBoardGrid(engine::GridLayout* grid);
  // Seconds of level clock between two simulated kills, both ends included.
  void SetTimeToAddKill(float minSeconds, float maxSeconds);
  // Seconds of level clock before the first simulated kill.
  void SetStartDelay(float seconds) { _startDelay = seconds; }
  void SetFireworksEffect(engine::ParticleEffect* effect);
  void SetButtons(const std::vector<engine::Button*>& buttons);
  void SetShowButtonDuration(float seconds) { _showButtonDuration = seconds; }
  void SetShowButtonsDelay(float seconds) { _showButtonsDelay = seconds; }
  void SetShowButtonsEase(engine::Ease ease) { _showButtonsEase = ease; }

  // The player scored a kill: a kill worth the scene's kill money on the player's row; the board
  // re-sorts on its next frame.
  static void AddKill();
  // The player's row of the running application, if its scene is still loaded.
  static LeaderboardString* PlayerStrings();

  // The "x2 money" reward: plays the fireworks and doubles the money of the player's row.
  void AddMoneyForPlayer();
  // The end of the match: the rows move onto the big board and its buttons pop in.
  void ShowBigBoard();

  // The rows in their current order (sorted after every score).
  std::vector<LeaderboardString*> Strings() const;
  // Calls fn with each row Strings would list, in that order, without making the list.
  template <class F>
  void ForEachString(F&& fn) const {
    for (const auto& handle : _smallBoardStrings)
      if (LeaderboardString* row = handle.Get()) fn(*row);
  }
  // Level-clock time of the next simulated kill.
  double NextTimeToAddKill() const { return _nextTimeToAddKill; }
  bool IsBigBoardShown() const { return _isBigBoardShown; }

  // After every sort (the rows in their new places); after the big board opened; after the
  // player's row was doubled. For observers such as the simulator's trace.
  engine::Event<> OnSorted;
  engine::Event<> OnBigBoardShown;
  engine::Event<> OnPlayerMoneyAdded;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;

 private:
  void Subscribe();
  void Unsubscribe();
  // Index of a row to score by a simulated kill: uniformly one of the rows that are not the
  // player's; none when there is no such row.
  std::optional<size_t> GetRandomStringIndex();
  void Sort();
  void ReLayGrid();
  void ShowButton(engine::Button& button, float delay);

  engine::Handle<Core::LevelTimer> _timer;
  engine::Handle<engine::GameObject> _smallBoard;
  engine::Handle<engine::GridLayout> _smallBoardGrid;
  std::vector<engine::Handle<LeaderboardString>> _smallBoardStrings;
  engine::Handle<engine::CanvasGroup> _bigBoardCanvasGroup;
  engine::Handle<engine::GridLayout> _bigBoardGrid;
  float _minTimeToAddKill = DEFAULT_MIN_TIME_TO_ADD_KILL;
  float _maxTimeToAddKill = DEFAULT_MAX_TIME_TO_ADD_KILL;
  float _startDelay = DEFAULT_START_DELAY;
  engine::Handle<engine::ParticleEffect> _fireworksEffect;
  std::vector<engine::Handle<engine::Button>> _buttons;
  float _showButtonDuration = DEFAULT_SHOW_BUTTON_DURATION;
  float _showButtonsDelay = DEFAULT_SHOW_BUTTONS_DELAY;
  engine::Ease _showButtonsEase = engine::Ease::OutBounce;
  double _nextTimeToAddKill = 0;
  bool _isBigBoardShown = false;

  // The handler on the timer's OnTimerEnd, while enabled.
  engine::ScopedConnection _timerEnd;
};

}  // namespace Kelvane
