#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/play/play_options.h"
#include "engine/core/input.h"

namespace sim {
class Simulator;
}

namespace play {

class AdPanel;
class BannerPanel;
class ConsentPanel;
class DebugOverlay;
class DebugViews;
class Inspector;
class KeyboardControls;
class Recorder;
class SceneRenderer;
class SdlPointerInput;
class SdlWindow;
class SoundPlayer;
class TimeControls;

// `kelvane play`: the simulator's run, frame by frame in real time, shown in a window and played
// with the mouse, fingers and keys.
class PlayLoop {
 public:
  // Exit codes of Run besides 0 (done) and 1 (the run failed on the way).
  static constexpr int BAD_INPUT = 2;  // the options, store or script were refused
  static constexpr int NO_WINDOW = 3;  // no window could be opened (no display): nothing ran
  // The engine's screen is this many units on its shorter side at any window size (see
  // UpdateScreenSize): as high as that in landscape.
  static constexpr float INTERFACE_HEIGHT = 1080.0f;

  explicit PlayLoop(PlayOptions options);
  ~PlayLoop();

  int Run();

 private:
  // Handles the window's events; false when the window was closed.
  bool PollEvents();
  void HandleKey(const SDL_KeyboardEvent& key);
  // Sends pointer events to the panels first, else to the game.
  void Route(const std::vector<engine::PointerEvent>& events);
  void UpdateScreenSize();
  void DrawFrame(double frameSeconds);
  // The clock's state and volume changes, over everything.
  void DrawStatus(engine::Vector2 screen);
  // One step of the game; false with the reason when the run failed.
  bool StepGame(double seconds, std::string& error);
  // A panel covers the game (the consent form, a full-screen advertisement).
  bool PanelUp() const;
  void ReleaseGameKeys();

  PlayOptions _options;
  std::unique_ptr<SdlWindow> _window;
  std::unique_ptr<sim::Simulator> _simulator;
  std::unique_ptr<SceneRenderer> _renderer;
  std::unique_ptr<DebugOverlay> _overlay;
  std::unique_ptr<SdlPointerInput> _pointers;
  std::unique_ptr<KeyboardControls> _keys;
  std::unique_ptr<AdPanel> _adPanel;
  std::unique_ptr<ConsentPanel> _consentPanel;
  std::unique_ptr<Recorder> _recorder;  // --record
  std::unique_ptr<Inspector> _inspector;
  std::unique_ptr<DebugViews> _debugViews;
  std::unique_ptr<BannerPanel> _bannerPanel;
  std::unique_ptr<SoundPlayer> _sound;
  std::unique_ptr<TimeControls> _time;
  double _noticeSeconds = 0;     // wall seconds a volume change still shows
  std::set<int> _panelPointers;  // pointers pressed on a panel: their drags and releases stay there
  int _drawableWidth = 0, _drawableHeight = 0;
};

}  // namespace play
