#include "app/play/play_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/play/ad_panel.h"
#include "app/play/consent_panel.h"
#include "app/play/debug_overlay.h"
#include "app/play/keyboard_controls.h"
#include "app/play/render/scene_renderer.h"
#include "app/play/render/screenshot.h"
#include "app/play/sdl_pointer_input.h"
#include "app/play/sdl_window.h"
#include "app/sim/simulator.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"

namespace play {

namespace {
// A frame longer than this (a stall: the window dragged, the machine busy) counts as this long,
// so the game does not leap.
constexpr double LONGEST_FRAME = 0.1;
using Clock = std::chrono::steady_clock;
}  // namespace

PlayLoop::PlayLoop(PlayOptions options) : _options(std::move(options)) {}

PlayLoop::~PlayLoop() {
  // The simulator (and the game's last hooks) goes before the window and its context.
  _simulator.reset();
  _overlay.reset();
  _renderer.reset();
  _window.reset();
}

void PlayLoop::UpdateScreenSize() {
  int ww = 0, wh = 0;
  _window->Sizes(ww, wh, _drawableWidth, _drawableHeight);
  // The interface is laid out for a screen INTERFACE_HEIGHT units high, as on the phones it ships
  // on: the engine's screen is always that high and as wide as the window's aspect makes it, so
  // any window size shows the same layout, scaled (the renderer maps units to pixels).
  const float height = static_cast<float>(std::max(1, _drawableHeight));
  const float unitsPerPixel = INTERFACE_HEIGHT / height;
  _pointers->SetSizes(ww, wh, _drawableWidth, _drawableHeight, unitsPerPixel);
  _simulator->App().GetInput().SetScreenSize(
      {static_cast<float>(std::max(1, _drawableWidth)) * unitsPerPixel, INTERFACE_HEIGHT});
}

void PlayLoop::Route(const std::vector<engine::PointerEvent>& events) {
  using Kind = engine::PointerEvent::Kind;
  const engine::Vector2 screen = _simulator->App().GetInput().ScreenSize();
  for (const auto& e : events) {
    if (e.kind == Kind::Press) {
      _simulator->CountDeviceInput();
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
}

void PlayLoop::HandleKey(const SDL_KeyboardEvent& key) {
  using Key = KeyboardControls::Key;
  const bool down = key.type == SDL_KEYDOWN;
  if (down && key.repeat) return;
  if (down) _simulator->CountDeviceInput();
  switch (key.keysym.sym) {
    case SDLK_w: case SDLK_UP: _keys->SetKey(Key::Up, down); break;
    case SDLK_s: case SDLK_DOWN: _keys->SetKey(Key::Down, down); break;
    case SDLK_a: case SDLK_LEFT: _keys->SetKey(Key::Left, down); break;
    case SDLK_d: case SDLK_RIGHT: _keys->SetKey(Key::Right, down); break;
    case SDLK_SPACE: _keys->SetKey(Key::Jump, down); break;
    case SDLK_j: _keys->SetKey(Key::Attack, down); break;
    case SDLK_ESCAPE: _keys->SetKey(Key::Menu, down); break;
    case SDLK_F1: if (down) _overlay->Toggle(); break;
    default: break;
  }
}

bool PlayLoop::PollEvents() {
  std::vector<engine::PointerEvent> events;
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    const bool overlayTakes = _overlay->ProcessEvent(e);
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(e.key); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _pointers->ReleaseAll(events);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
        // A minimised window is the phone's app in the background: the paused hooks run, no frames.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) _simulator->App().SetPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED && _simulator->App().IsPaused()) _simulator->App().SetPaused(false);
        break;
      default:
        // Presses on the overlay stay there; a release always reaches the game.
        if (overlayTakes && e.type == SDL_MOUSEBUTTONDOWN) break;
        _pointers->Translate(e, events);
        break;
    }
  }
  Route(events);
  return open;
}

void PlayLoop::DrawFrame(double frameSeconds) {
  engine::Application& app = _simulator->App();
  _renderer->Draw(app, _drawableWidth, _drawableHeight);
  const engine::Vector2 screen = app.GetInput().ScreenSize();
  _adPanel->Draw(*_renderer, screen);
  _consentPanel->Draw(*_renderer, screen);
  _renderer->Flush();
  _overlay->Draw(*_simulator, frameSeconds);
}

int PlayLoop::Run() {
  std::string error;
  _window = std::make_unique<SdlWindow>();
  if (!_window->TryOpen(_options.width, _options.height, error)) {
    std::cerr << "kelvane play: " << error << "\n";
    return NO_WINDOW;
  }
  _renderer = std::make_unique<SceneRenderer>();
  if (!_renderer->Init(error)) {
    std::cerr << "kelvane play: " << error << "\n";
    return NO_WINDOW;
  }
  _overlay = std::make_unique<DebugOverlay>();
  if (!_overlay->Init(_window->Window(), _window->GlContext()))
    std::cerr << "kelvane play: the debug overlay could not start; F1 shows nothing\n";
  _pointers = std::make_unique<SdlPointerInput>();

  _simulator = std::make_unique<sim::Simulator>(_options.sim);
  engine::Application& app = _simulator->App();
  // The interface lays itself out for the window's size from the first scene on.
  UpdateScreenSize();
  if (!_simulator->Prepare(error)) {
    std::cerr << "kelvane play: " << error << "\n";
    return BAD_INPUT;
  }
  if (auto* ads = dynamic_cast<engine::SimulatedAdMediation*>(app.Service<engine::IAdMediation>()))
    ads->SetPersonViewer(_options.personViewer);
  if (auto* consent = dynamic_cast<engine::SimulatedConsent*>(app.Service<engine::IConsent>()))
    consent->SetPersonAnswers(_options.personConsent);
  _keys = std::make_unique<KeyboardControls>(app);
  _adPanel = std::make_unique<AdPanel>(app);
  _consentPanel = std::make_unique<ConsentPanel>(app);

  const int fps = std::max(1, app.GetTime().TargetFrameRate());
  const auto framePeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const bool screenshot = !_options.screenshot.empty();
  auto last = Clock::now() - framePeriod;
  double frameSeconds = 1.0 / fps;
  int result = 0;
  while (true) {
    const auto frameStart = Clock::now();
    const double real = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    frameSeconds = _options.fixedStep ? 1.0 / fps : std::clamp(real, 0.0, LONGEST_FRAME);
    if (!PollEvents()) break;
    UpdateScreenSize();
    _adPanel->Step(frameSeconds);
    _keys->Step();
    if (!_simulator->StepFrame(frameSeconds, error)) {
      std::cerr << "kelvane play: " << error << "\n";
      result = 1;
      break;
    }
    // Written as it happens, so that someone outside can follow the run.
    _simulator->GetTrace().Flush();
    DrawFrame(real);
    const bool shotDue = screenshot && app.GetTime().GameTime() >= _options.at - 1e-9;
    if (shotDue) {
      // Read back before the swap: afterwards the back buffer's content is undefined.
      if (!SaveScreenshot(_options.screenshot, _drawableWidth, _drawableHeight, error)) {
        std::cerr << "kelvane play: " << error << "\n";
        result = 1;
      }
    }
    _window->Swap();
    if (shotDue || _simulator->Finished()) break;
    // Capped at the game's frame rate, whether or not the swap waits for the screen.
    std::this_thread::sleep_until(frameStart + framePeriod);
  }
  if (!_simulator->Finish(error)) {
    std::cerr << "kelvane play: " << error << "\n";
    return 1;
  }
  // The match report, as after a headless run (not for a screenshot: that run only takes a picture).
  if (result == 0 && !screenshot && !_options.sim.quiet) _simulator->PrintSummary(std::cout, "kelvane play");
  return result;
}

}  // namespace play
