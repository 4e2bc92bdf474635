#include "app/web/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/play/ad_panel.h"
#include "app/play/consent_panel.h"
#include "app/play/keyboard_controls.h"
#include "app/play/render/gl.h"
#include "app/play/render/scene_renderer.h"
#include "app/sim/simulator.h"
#include "app/web/web_pointer_input.h"
#include "app/web/web_store.h"
#include "engine/core/control_locator.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"

namespace web {

namespace {

// A frame longer than this (the tab was busy or hidden) counts as this long, so the game does not leap.
constexpr double LONGEST_FRAME = 0.1;

// clang-format off
// The page's frame statistics, read by the browser test and shown by nobody else.
EM_JS(void, NoteFrame, (double workMs), {
  const stats = Module.frameStats || (Module.frameStats = { frames: 0, workMs: [], at: [] });
  stats.frames += 1;
  stats.workMs.push(workMs);
  stats.at.push(performance.now());
  if (stats.workMs.length > 10000) {
    stats.workMs.shift();
    stats.at.shift();
  }
});

EM_JS(void, NoteEnded, (int ok), {
  Module.runEnded = ok ? "ok" : "failed";
  if (Module.onRunEnded) Module.onRunEnded(Module.runEnded);
});
// clang-format on

}  // namespace

WebFrontEnd::WebFrontEnd(play::PlayOptions options) : _options(std::move(options)) {}

WebFrontEnd::~WebFrontEnd() {
  // The simulator (and the game's last hooks) goes before the renderer and its context.
  _simulator.reset();
  _renderer.reset();
  if (_context) emscripten_webgl_destroy_context(_context);
}

bool WebFrontEnd::Start(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_TRUE;
  attributes.antialias = EM_TRUE;
  attributes.alpha = EM_FALSE;
  _context = emscripten_webgl_create_context(CANVAS, &attributes);
  if (_context <= 0) {
    error = "this browser gives no WebGL 2 context";
    return false;
  }
  emscripten_webgl_make_context_current(_context);
  _renderer = std::make_unique<play::SceneRenderer>();
  if (!_renderer->Init(error)) return false;
  _pointers = std::make_unique<WebPointerInput>();

  _simulator = std::make_unique<sim::Simulator>(_options.sim);
  auto store = std::make_unique<LocalStorageStore>();
  const bool persistent = store->IsPersistent();
  if (!persistent) std::cerr << "kelvane web: localStorage is blocked; saved values last as long as the page\n";
  _simulator->UseStore(std::move(store), persistent ? "localStorage" : "memory (localStorage blocked)");
  engine::Application& app = _simulator->App();
  UpdateScreenSize();
  if (!_simulator->Prepare(error)) return false;
  if (auto* ads = dynamic_cast<engine::SimulatedAdMediation*>(app.Service<engine::IAdMediation>()))
    ads->SetPersonViewer(_options.personViewer);
  if (auto* consent = dynamic_cast<engine::SimulatedConsent*>(app.Service<engine::IConsent>()))
    consent->SetPersonAnswers(_options.personConsent);
  _keys = std::make_unique<play::KeyboardControls>(app);
  _adPanel = std::make_unique<play::AdPanel>(app);
  _consentPanel = std::make_unique<play::ConsentPanel>(app);
  HookEvents();
  return true;
}

void WebFrontEnd::HookEvents() {
  emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, OnMouse);
  // Moves and releases outside the canvas still belong to a press made on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
}

EM_BOOL WebFrontEnd::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& front = *static_cast<WebFrontEnd*>(self);
  const auto phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebPointerInput::Phase::Down
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebPointerInput::Phase::Move
                                                          : WebPointerInput::Phase::Up;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    front._pointers->Touch(phase, t.identifier, static_cast<double>(t.targetX), static_cast<double>(t.targetY),
                           front._pending);
  }
  // A phone shows the game full screen once the player touches it (browsers allow that only
  // while handling a touch).
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) front.RequestFullScreenOnce();
  // Handled: the page neither scrolls nor zooms, and no mouse events are made up from the touch.
  return EM_TRUE;
}

EM_BOOL WebFrontEnd::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& front = *static_cast<WebFrontEnd*>(self);
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const auto phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? WebPointerInput::Phase::Down
                     : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? WebPointerInput::Phase::Move
                                                          : WebPointerInput::Phase::Up;
  front._pointers->Mouse(phase, static_cast<double>(e->targetX), static_cast<double>(e->targetY), front._pending);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebFrontEnd::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  using Key = play::KeyboardControls::Key;
  auto& front = *static_cast<WebFrontEnd*>(self);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const std::string_view code = e->code;
  Key key;
  if (code == "KeyW" || code == "ArrowUp") key = Key::Up;
  else if (code == "KeyS" || code == "ArrowDown") key = Key::Down;
  else if (code == "KeyA" || code == "ArrowLeft") key = Key::Left;
  else if (code == "KeyD" || code == "ArrowRight") key = Key::Right;
  else if (code == "Space") key = Key::Jump;
  else if (code == "KeyJ") key = Key::Attack;
  else if (code == "Escape") key = Key::Menu;
  else return EM_FALSE;
  if (!(down && e->repeat)) front._keys->SetKey(key, down);
  // Arrows and space would scroll the page.
  return EM_TRUE;
}

EM_BOOL WebFrontEnd::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  auto& front = *static_cast<WebFrontEnd*>(self);
  engine::Application& app = front._simulator->App();
  // A hidden tab is the phone's app in the background: the paused hooks run, no frames; the
  // fingers that were down are lifted, as the browser sends no more of their events.
  if (e->hidden) {
    front._pointers->ReleaseAll(front._pending);
    front.Route();
    if (!app.IsPaused()) app.SetPaused(true);
  } else if (app.IsPaused()) {
    app.SetPaused(false);
  }
  return EM_FALSE;
}

EM_BOOL WebFrontEnd::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  auto& front = *static_cast<WebFrontEnd*>(self);
  front._pointers->ReleaseAll(front._pending);
  return EM_FALSE;
}

void WebFrontEnd::RequestFullScreenOnce() {
  if (_fullScreenAsked) return;
  _fullScreenAsked = true;
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  // Refused quietly where the browser allows no full screen (an embedded view, a headless test).
  emscripten_request_fullscreen_strategy(CANVAS, EM_TRUE, &strategy);
}

void WebFrontEnd::UpdateScreenSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  if (cssWidth != _cssWidth || cssHeight != _cssHeight || ratio != _pixelRatio) {
    _cssWidth = cssWidth;
    _cssHeight = cssHeight;
    _pixelRatio = ratio;
    _bufferWidth = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    _bufferHeight = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(CANVAS, _bufferWidth, _bufferHeight);
  }
  // As in the window: INTERFACE_HEIGHT units high and as wide as the aspect makes it. On a screen
  // narrower than 16:9 (a phone in portrait above all) that would leave the sides of the layout
  // off screen, so there the screen is INTERFACE_WIDTH units wide and as high as the aspect makes it.
  const float unitsPerPixel = std::max(INTERFACE_HEIGHT / static_cast<float>(_bufferHeight),
                                       INTERFACE_WIDTH / static_cast<float>(_bufferWidth));
  _pointers->SetSizes(_cssWidth, _cssHeight, _bufferWidth, _bufferHeight, unitsPerPixel);
  _simulator->App().GetInput().SetScreenSize(
      {static_cast<float>(_bufferWidth) * unitsPerPixel, static_cast<float>(_bufferHeight) * unitsPerPixel});
}

void WebFrontEnd::Route() {
  using Kind = engine::PointerEvent::Kind;
  const engine::Vector2 screen = _simulator->App().GetInput().ScreenSize();
  for (const auto& e : _pending) {
    if (e.kind == Kind::Press) {
      // A panel over the game takes every press; the game sees none of them.
      if (_consentPanel->TryPress(e.position, screen) || _adPanel->TryPress(e.position, screen)) {
        _panelPointers.insert(e.pointerId);
        continue;
      }
      _panelPointers.erase(e.pointerId);
    } else if (_panelPointers.count(e.pointerId)) {
      if (e.kind == Kind::Release) _panelPointers.erase(e.pointerId);
      continue;
    }
    _simulator->App().GetInput().Queue(e);
  }
  _pending.clear();
}

bool WebFrontEnd::Frame() {
  if (_ended) return false;
  const double now = emscripten_get_now();
  const int fps = std::max(1, _simulator->App().GetTime().TargetFrameRate());
  const double real = _lastFrame < 0 ? 1.0 / fps : (now - _lastFrame) / 1000.0;
  _lastFrame = now;
  const double frameSeconds = _options.fixedStep ? 1.0 / fps : std::clamp(real, 0.0, LONGEST_FRAME);
  UpdateScreenSize();
  Route();
  _adPanel->Step(frameSeconds);
  _keys->Step();
  std::string error;
  if (!_simulator->StepFrame(frameSeconds, error)) {
    std::cerr << "kelvane web: " << error << "\n";
    End();
    NoteEnded(0);
    return false;
  }
  // Written as it happens, so that the page's console follows the run.
  _simulator->GetTrace().Flush();
  engine::Application& app = _simulator->App();
  _renderer->Advance(app);
  _renderer->Draw(app, _bufferWidth, _bufferHeight);
  const engine::Vector2 screen = app.GetInput().ScreenSize();
  _adPanel->Draw(*_renderer, screen);
  _consentPanel->Draw(*_renderer, screen);
  _renderer->Flush();
  NoteFrame(emscripten_get_now() - now);
  if (_simulator->Finished()) {
    End();
    return false;
  }
  return true;
}

std::string WebFrontEnd::ControlRect(std::string_view name) const {
  engine::Application& app = _simulator->App();
  const engine::Vector2 screen = app.GetInput().ScreenSize();
  std::optional<engine::Rect> rect;
  const auto consent = play::ConsentPanel::LayoutFor(screen);
  if (name == "ConsentAccept" && _consentPanel->IsShowing()) rect = consent.accept;
  else if (name == "ConsentDecline" && _consentPanel->IsShowing()) rect = consent.decline;
  else if (name == "AdClose" && _adPanel->IsShowing()) rect = play::AdPanel::LayoutFor(screen).close;
  else if (const auto* locator = app.Service<engine::IControlLocator>()) {
    if (const auto area = locator->Find(name))
      rect = engine::Rect{area->centre.x - area->size.x * 0.5f, area->centre.y - area->size.y * 0.5f, area->size.x,
                          area->size.y};
  }
  if (!rect) return {};
  // Screen units (origin bottom left) to CSS pixels (origin top left).
  const double cssPerUnit = _cssHeight / screen.y;
  const double top = (screen.y - rect->y - rect->height) * cssPerUnit;
  return "{\"x\":" + std::to_string(rect->x * cssPerUnit) + ",\"y\":" + std::to_string(top) +
         ",\"width\":" + std::to_string(rect->width * cssPerUnit) +
         ",\"height\":" + std::to_string(rect->height * cssPerUnit) + "}";
}

void WebFrontEnd::End() {
  if (_ended) return;
  _ended = true;
  std::string error;
  const bool ok = _simulator->Finish(error);
  if (!ok) std::cerr << "kelvane web: " << error << "\n";
  if (ok && !_options.sim.quiet) _simulator->PrintSummary(std::cout);
  std::cout.flush();
  NoteEnded(ok ? 1 : 0);
}

}  // namespace web
