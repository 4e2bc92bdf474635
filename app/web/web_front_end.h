#pragma once
#include <emscripten/html5.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/play_options.h"
#include "engine/core/input.h"

namespace sim {
class Simulator;
}

namespace play {
class AdPanel;
class ConsentPanel;
class KeyboardControls;
class SceneRenderer;
}  // namespace play

namespace web {

class WebPointerInput;

// The game in a browser tab: the simulator's run, one frame per animation frame of the page, drawn
// by the window's renderer into a WebGL 2 canvas and played with fingers, the mouse or keys. The
// html5 callbacks only collect input; each frame routes it, steps the run and draws.
class WebFrontEnd {
 public:
  // The interface is laid out for a screen of at least this many units each way; at 16:9 and
  // wider it is INTERFACE_HEIGHT high, as in the window, and a portrait phone gets the full width.
  static constexpr float INTERFACE_WIDTH = 1920.0f;
  static constexpr float INTERFACE_HEIGHT = 1080.0f;
  static constexpr const char* CANVAS = "#canvas";

  explicit WebFrontEnd(play::PlayOptions options);
  ~WebFrontEnd();

  // Creates the WebGL 2 context, the renderer and the run, and hooks the page's events; false with
  // a one-line reason.
  bool Start(std::string& error);
  // One animation frame; false once the run has ended (or failed).
  bool Frame();
  // Where the named on-screen control is now, in the canvas's CSS pixels from its top left, as
  // {"x","y","width","height"}; the panels' buttons are "ConsentAccept", "ConsentDecline" and
  // "AdClose". Empty when it is not on screen. For tests that touch the page as a player would.
  std::string ControlRect(std::string_view name) const;

 private:
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
  static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* e, void* self);

  void HookEvents();
  // Matches the canvas's drawing buffer to its CSS size times the device pixel ratio.
  void UpdateScreenSize();
  void Route();
  void End();
  void RequestFullScreenOnce();

  play::PlayOptions _options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
  std::unique_ptr<sim::Simulator> _simulator;
  std::unique_ptr<play::SceneRenderer> _renderer;
  std::unique_ptr<WebPointerInput> _pointers;
  std::unique_ptr<play::KeyboardControls> _keys;
  std::unique_ptr<play::AdPanel> _adPanel;
  std::unique_ptr<play::ConsentPanel> _consentPanel;
  std::vector<engine::PointerEvent> _pending;  // collected by the callbacks, routed at the frame
  std::set<int> _panelPointers;                // pointers pressed on a panel: their drags and releases stay there
  int _bufferWidth = 0, _bufferHeight = 0;
  double _cssWidth = 0, _cssHeight = 0, _pixelRatio = 0;
  double _lastFrame = -1;  // ms, page clock
  bool _fullScreenAsked = false;
  bool _ended = false;
};

}  // namespace web
