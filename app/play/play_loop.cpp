#include "app/play/play_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/play/ad_panel.h"
#include "app/play/banner_panel.h"
#include "app/play/consent_panel.h"
#include "app/play/debug_overlay.h"
#include "app/play/debug_views.h"
#include "app/play/inspector.h"
#include "app/play/keyboard_controls.h"
#include "app/play/recorder.h"
#include "app/play/render/scene_renderer.h"
#include "app/play/render/screenshot.h"
#include "app/play/sdl_pointer_input.h"
#include "app/play/sdl_window.h"
#include "app/play/sound_player.h"
#include "app/play/time_controls.h"
#include "app/sim/simulator.h"
#include "engine/camera/camera.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"

namespace play {

namespace {
using Clock = std::chrono::steady_clock;
// At the fastest speed the game steps this long between drawn frames (a screenshot's run longer:
// nobody watches it).
constexpr auto FASTEST_BUDGET = std::chrono::milliseconds(33);
constexpr auto SCREENSHOT_BUDGET = std::chrono::milliseconds(250);
// A change of volume shows this long (wall seconds).
constexpr double NOTICE_SECONDS = 1.5;
constexpr engine::Color STATUS_BACK{0, 0, 0, 0.45f};
constexpr engine::Color STATUS_TEXT{1, 1, 1, 1};
}  // namespace

PlayLoop::PlayLoop(PlayOptions options) : _options(std::move(options)) {}

PlayLoop::~PlayLoop() {
  // The simulator (and the game's last hooks) goes before the window and its context.
  // The sound player first: it stops listening to the application.
  _sound.reset();
  _simulator.reset();
  _overlay.reset();
  _inspector.reset();
  _debugViews.reset();
  _renderer.reset();
  _window.reset();
}

void PlayLoop::UpdateScreenSize() {
  int ww = 0, wh = 0;
  _window->Sizes(ww, wh, _drawableWidth, _drawableHeight);
  // The interface is laid out for a screen INTERFACE_HEIGHT units on its shorter side, as on the
  // phones it ships on (landscape: that high): any window size shows the same layout, scaled, and
  // a tall window keeps the controls inside it (the renderer maps units to pixels).
  const float shorter = static_cast<float>(std::max(1, std::min(_drawableWidth, _drawableHeight)));
  const float unitsPerPixel = INTERFACE_HEIGHT / shorter;
  _pointers->SetSizes(ww, wh, _drawableWidth, _drawableHeight, unitsPerPixel);
  _simulator->App().GetInput().SetScreenSize({static_cast<float>(std::max(1, _drawableWidth)) * unitsPerPixel,
                                              static_cast<float>(std::max(1, _drawableHeight)) * unitsPerPixel});
}

void PlayLoop::Route(const std::vector<engine::PointerEvent>& events) {
  using Kind = engine::PointerEvent::Kind;
  const engine::Vector2 screen = _simulator->App().GetInput().ScreenSize();
  for (const auto& e : events) {
    if (e.kind == Kind::Press) {
      _simulator->CountDeviceInput();
      // A panel over the game takes every press, also while nothing on it answers to one.
      if (_consentPanel->TryPress(e.position, screen) || _adPanel->TryPress(e.position, screen) ||
          _bannerPanel->TryPress(e.position, screen)) {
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

bool PlayLoop::PanelUp() const { return _consentPanel->IsUp() || _adPanel->IsUp(); }

void PlayLoop::ReleaseGameKeys() {
  using Key = KeyboardControls::Key;
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Attack}) _keys->SetKey(k, false);
}

void PlayLoop::HandleKey(const SDL_KeyboardEvent& key) {
  using Key = KeyboardControls::Key;
  const bool down = key.type == SDL_KEYDOWN;
  if (down && key.repeat) return;
  if (down) _simulator->CountDeviceInput();
  // The window's own keys work at any time.
  if (down) {
    switch (key.keysym.sym) {
      case SDLK_F1: _overlay->Toggle(); return;
      case SDLK_F2: _inspector->Toggle(); return;
      case SDLK_F3: _debugViews->Toggle(DebugViews::View::Colliders); return;
      case SDLK_F4: _debugViews->Toggle(DebugViews::View::Navigation); return;
      case SDLK_F5: _debugViews->Toggle(DebugViews::View::Targets); return;
      case SDLK_p: _time->TogglePause(); return;
      case SDLK_n: _time->StepOneFrame(); return;
      case SDLK_f: _time->CycleFastForward(); return;
      case SDLK_MINUS:
      case SDLK_KP_MINUS:
        _sound->ChangeVolume(-SoundPlayer::VOLUME_STEP);
        _noticeSeconds = NOTICE_SECONDS;
        return;
      case SDLK_EQUALS:
      case SDLK_PLUS:
      case SDLK_KP_PLUS:
        _sound->ChangeVolume(SoundPlayer::VOLUME_STEP);
        _noticeSeconds = NOTICE_SECONDS;
        return;
      case SDLK_m:
        _sound->ToggleMute();
        _noticeSeconds = NOTICE_SECONDS;
        return;
      default: break;
    }
  }
  // A panel over the game takes the game's keys: none reach the controls under it.
  if (down && PanelUp()) return;
  switch (key.keysym.sym) {
    case SDLK_w:
    case SDLK_UP: _keys->SetKey(Key::Up, down); break;
    case SDLK_s:
    case SDLK_DOWN: _keys->SetKey(Key::Down, down); break;
    case SDLK_a:
    case SDLK_LEFT: _keys->SetKey(Key::Left, down); break;
    case SDLK_d:
    case SDLK_RIGHT: _keys->SetKey(Key::Right, down); break;
    case SDLK_SPACE: _keys->SetKey(Key::Jump, down); break;
    case SDLK_j: _keys->SetKey(Key::Attack, down); break;
    case SDLK_ESCAPE: _keys->SetKey(Key::Menu, down); break;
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
        if (e.window.event == SDL_WINDOWEVENT_RESTORED && _simulator->App().IsPaused())
          _simulator->App().SetPaused(false);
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
  _bannerPanel->Draw(*_renderer, screen);
  _adPanel->Draw(*_renderer, screen);
  _consentPanel->Draw(*_renderer, screen);
  DrawStatus(screen);
  _renderer->Flush();
  if (const engine::Camera* camera = engine::Camera::FindMain(app)) _debugViews->SetView(_renderer->PoseFor(*camera));
  _overlay->Draw(*_simulator, frameSeconds);
}

void PlayLoop::DrawStatus(engine::Vector2 screen) {
  // The clock's state and a volume change, small at the bottom middle, clear of the controls.
  std::string text = _time->Label();
  if (_noticeSeconds > 0) {
    const std::string volume =
        !_sound->HasDevice() ? "No sound device"
        : _sound->Muted()    ? "Sound muted"
                             : "Volume " + std::to_string(static_cast<int>(std::lround(_sound->Volume() * 100))) + "%";
    text = text.empty() ? volume : text + "   " + volume;
  }
  if (text.empty()) return;
  const float size = 34;
  const engine::Vector2 extent = _renderer->MeasureText(text, size);
  const engine::Vector2 at{screen.x * 0.5f, 60};
  _renderer->FillRect(
      engine::Rect{at.x - extent.x * 0.5f - 18, at.y - extent.y * 0.5f - 10, extent.x + 36, extent.y + 20},
      STATUS_BACK);
  _renderer->DrawText(text, at, size, STATUS_TEXT, TextAlign::Center);
}

bool PlayLoop::StepGame(double seconds, std::string& error) {
  if (_recorder) _recorder->BeforeStep();
  if (!_simulator->StepFrame(seconds, error)) return false;
  _renderer->Advance(_simulator->App());
  if (_recorder) _recorder->AfterStep();
  // Written as it happens, so that someone outside can follow the run.
  _simulator->GetTrace().Flush();
  return true;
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
  _inspector = std::make_unique<Inspector>();
  _debugViews = std::make_unique<DebugViews>();
  _overlay->AddPanel(*_debugViews);
  _overlay->AddPanel(*_inspector);
  if (_options.inspector) _inspector->Show();
  if (!_options.inspect.empty()) _inspector->Select(_options.inspect);
  for (const auto& view : _options.debugViews)
    _debugViews->Toggle(view == "colliders"    ? DebugViews::View::Colliders
                        : view == "navigation" ? DebugViews::View::Navigation
                                               : DebugViews::View::Targets);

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
  if (!_options.record.empty()) {
    _recorder = std::make_unique<Recorder>(*_simulator);
    if (!_recorder->Open(_options.record, _options, error)) {
      std::cerr << "kelvane play: " << error << "\n";
      return BAD_INPUT;
    }
  }
  _bannerPanel = std::make_unique<BannerPanel>(app);
  _sound = std::make_unique<SoundPlayer>();
  _sound->Start(app);

  const int fps = std::max(1, app.GetTime().TargetFrameRate());
  const auto framePeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  const bool screenshot = !_options.screenshot.empty();
  _time = std::make_unique<TimeControls>(fps, _options.speed, _options.fixedStep);
  const auto fastestBudget = screenshot ? SCREENSHOT_BUDGET : FASTEST_BUDGET;
  auto last = Clock::now() - framePeriod;
  int result = 0;
  bool done = false;
  while (!done) {
    const auto frameStart = Clock::now();
    const double real = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    if (!PollEvents()) break;
    UpdateScreenSize();
    _noticeSeconds -= real;
    const TimeControls::Plan plan = _time->PlanFrame(real);
    if (!_time->Paused()) _adPanel->Step(real);
    // Held keys let go when a panel comes up, as a finger lifted.
    if (PanelUp()) ReleaseGameKeys();
    _keys->Step();
    bool shotDue = false;
    for (int i = 0; plan.untilBudget || i < plan.steps; ++i) {
      if (plan.untilBudget && i > 0 && Clock::now() - frameStart >= fastestBudget) break;
      if (!StepGame(plan.seconds, error)) {
        std::cerr << "kelvane play: " << error << "\n";
        result = 1;
        done = true;
        break;
      }
      shotDue = screenshot && app.GetTime().GameTime() >= _options.at - 1e-9;
      if (shotDue || _simulator->Finished()) break;
    }
    if (result != 0) break;
    DrawFrame(real);
    if (shotDue) {
      // Read back before the swap: afterwards the back buffer's content is undefined.
      if (!SaveScreenshot(_options.screenshot, _drawableWidth, _drawableHeight, error)) {
        std::cerr << "kelvane play: " << error << "\n";
        result = 1;
      }
    }
    _window->Swap();
    if (shotDue || _simulator->Finished()) break;
    // Capped at the game's frame rate (or slower), whether or not the swap waits for the screen.
    if (plan.paced)
      std::this_thread::sleep_until(frameStart +
                                    std::chrono::duration_cast<Clock::duration>(framePeriod * plan.periodScale));
  }
  if (_recorder) _recorder->Finish();
  if (!_simulator->Finish(error)) {
    std::cerr << "kelvane play: " << error << "\n";
    return 1;
  }
  // The match report, as after a headless run (not for a screenshot: that run only takes a picture).
  if (result == 0 && !screenshot && !_options.sim.quiet) _simulator->PrintSummary(std::cout, "kelvane play");
  if (const auto unsaved = _simulator->UnsavedKeys(); !unsaved.empty()) {
    std::cerr << "kelvane play: the store did not take every value; not stored: " << sim::JoinKeys(unsaved) << "\n";
    if (result == 0) result = 1;
  }
  return result;
}

}  // namespace play
