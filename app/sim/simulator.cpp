#include "app/sim/simulator.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <thread>

#include "app/sim/player_trace.h"
#include "app/sim/report.h"
#include "app/sim/sim_services.h"
#include "app/sim/trace_sources.h"
#include "app/sim/tracing_store.h"
#include "app/sim/ui_trace.h"
#include "content/layers.h"
#include "content/levels/levels.h"
#include "content/scenes/scene_list.h"
#include "engine/navigation/physics_debug_dump.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace sim {

Simulator::Simulator(SimOptions options) : _options(std::move(options)) {
  engine::Application::Settings settings;
  settings.seed = _options.seed;
  settings.targetFrameRate = _options.fps;
  _app = std::make_unique<engine::Application>(settings);
  _trace = std::make_unique<Trace>(*_app);
  _fingers = std::make_unique<FingerDriver>(*_app);
  _autopilot = std::make_unique<Autopilot>(*_app, *_fingers, *_trace);
  content::RegisterScenes(*_app);
}

Simulator::~Simulator() {
  // The application goes first: its last hooks may still write to the trace.
  _app.reset();
  if (_trace) _trace->Flush();
}

bool Simulator::Prepare(std::string& error) {
  auto& scenes = _app->Scenes();
  if (!scenes.Has(_options.scene)) {
    error = "unknown scene " + std::to_string(_options.scene) + " (known: " + scenes.KnownIndices() + ")";
    return false;
  }
  std::unique_ptr<engine::IKeyValueStore> store;
  try {
    if (_options.store.empty()) {
      store = std::make_unique<engine::MemoryStore>();
    } else {
      std::string path = _options.store == "default" ? engine::SqliteStore::DefaultPath() : _options.store;
      store = std::make_unique<engine::SqliteStore>(path);
      _storeLabel = path;
    }
  } catch (const engine::StoreError& e) {
    error = e.what();
    return false;
  }
  _app->SetStore(std::make_unique<TracingStore>(std::move(store), *_trace));
  if (!_options.script.empty()) {
    try {
      _script = LoadScript(_options.script, [&](int index) { return scenes.Has(index); });
    } catch (const ScriptError& e) {
      error = e.what();
      return false;
    }
  }
  if (!_options.trace.empty() && !_trace->Open(_options.trace, error)) return false;
  InstallSimServices(*_app, _options);
  AttachTraceSources(*_app, *_trace);
  if (_options.traceUi) AttachUiTrace(*_app, *_trace);
  AttachPlayerTrace(*_app, *_trace, _options.tracePoseSeconds);
  _trace->Write("sim_start", {{"scene", _options.scene},
                              {"seconds", _options.seconds},
                              {"seed", _options.seed},
                              {"fps", _options.fps}});
  _app->LoadSceneNow(_options.scene);
  _startGameTime = _app->GetTime().GameTime();
  if (_options.autopilot) {
    // Started in a level without a tour, the autopilot plays that level; --level is the menu's choice.
    const bool inLevel = content::FindLevel(_options.scene) != nullptr;
    _tour = !_options.levels.empty() ? _options.levels
            : inLevel              ? std::vector<int>{_options.scene}
                                   : std::vector<int>{_options.level};
    _autopilot->Play(_tour.front());
  }
  return true;
}

namespace {
// Script numbers are kept as floats; trace them as the short decimals they were written as.
double Tidy(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }
}  // namespace

void Simulator::RunEntry(const ScriptEntry& e) {
  Json fields{{"do", KindName(e.kind)}, {"line", e.line}};
  switch (e.kind) {
    case ScriptEntry::Kind::Stick:
      fields["x"] = Tidy(e.x);
      fields["y"] = Tidy(e.y);
      if (!_fingers->Stick(e.x, e.y) && !_stickWarned) {
        _stickWarned = true;
        std::cerr << "kelvane sim: " << _options.script << ":" << e.line << ": no joystick on screen in scene "
                  << _app->Scenes().ActiveSceneIndex() << "; stick input goes nowhere\n";
      }
      break;
    case ScriptEntry::Kind::Tap: fields["control"] = e.name; _fingers->Tap(e.name); break;
    case ScriptEntry::Kind::Press: fields["control"] = e.name; _fingers->Press(e.name); break;
    case ScriptEntry::Kind::Release: fields["control"] = e.name; _fingers->Release(e.name); break;
    case ScriptEntry::Kind::Drag:
      fields["dx"] = Tidy(e.x);
      fields["dy"] = Tidy(e.y);
      _fingers->Drag(e.x, e.y, e.duration);
      break;
    case ScriptEntry::Kind::Load:
      fields["scene_index"] = e.scene;
      _app->Scenes().LoadScene(e.scene);
      break;
    case ScriptEntry::Kind::Goto: {
      fields["object"] = e.name;
      fields["distance"] = Tidy(e.x);
      if (!_autopilot->Goto(e.name, e.x))
        throw ControlError("goto: no object named '" + e.name + "' in scene " +
                           std::to_string(_app->Scenes().ActiveSceneIndex()));
      break;
    }
    case ScriptEntry::Kind::Aim:
      fields["object"] = e.name.empty() ? "nearest" : e.name;
      if (!e.name.empty() && !_app->ActiveScene().Find(e.name))
        throw ControlError("aim: no object named '" + e.name + "' in scene " +
                           std::to_string(_app->Scenes().ActiveSceneIndex()));
      _autopilot->AimAt(e.name);
      break;
    case ScriptEntry::Kind::AimStop: _autopilot->StopAiming(); break;
    case ScriptEntry::Kind::Pause: _app->SetPaused(true); break;
    case ScriptEntry::Kind::Resume: _app->SetPaused(false); break;
    case ScriptEntry::Kind::Ad:
      fields["viewer"] = e.name;
      SetNextAdViewer(*_app, e.name);
      break;
    case ScriptEntry::Kind::Autopilot:
      fields["level"] = e.scene == 0 ? Json("menu") : Json(e.scene);
      if (e.scene == 0) _autopilot->GoToMenu();
      else _autopilot->Play(e.scene);
      break;
  }
  _trace->Write("input", std::move(fields));
}

bool Simulator::StepFrame(double deviceSeconds, std::string& error) {
  const float frame = static_cast<float>(deviceSeconds);
  try {
    _fingers->Step(frame);
    StepTour();
    _autopilot->Step();
    while (_nextEntry < _script.size() && _script[_nextEntry].time <= _clock + 1e-9) RunEntry(_script[_nextEntry++]);
    _autopilot->NoteScriptHands();
  } catch (const ControlError& e) {
    const ScriptEntry& entry = _script[_nextEntry - 1];
    error = _options.script + ":" + std::to_string(entry.line) + ": " + e.what();
    return false;
  }
  _clock += deviceSeconds;
  // A paused application gets no frames, as on a phone in the background.
  if (!_app->IsPaused()) _app->Tick(frame);
  return true;
}

void Simulator::StepTour() {
  if (_tour.size() < 2) return;
  const double share = _options.levelSeconds > 0 ? _options.levelSeconds : _options.seconds / static_cast<double>(_tour.size());
  if (share <= 0) return;
  const auto turn = static_cast<size_t>(std::floor((_app->GetTime().GameTime() - _startGameTime) / share + 1e-9));
  // With a time per level the tour goes round again; with shares of the run it ends on the last.
  const size_t index = _options.levelSeconds > 0 ? turn % _tour.size() : std::min(turn, _tour.size() - 1);
  if (index == _tourIndex) return;
  _tourIndex = index;
  _trace->Write("tour_next", {{"level", _tour[index]}, {"turn", turn + 1}});
  _autopilot->Play(_tour[index]);
}

bool Simulator::Finished() const {
  if (_stopRequested) return true;
  const double frame = static_cast<double>(1.0f / static_cast<float>(_options.fps));
  return _app->GetTime().GameTime() - _startGameTime >= _options.seconds - frame * 0.5;
}

bool Simulator::Finish(std::string& error) {
  if (_finished) return true;
  _finished = true;
  auto& time = _app->GetTime();
  _fingers->ReleaseAll();
  _trace->Write("sim_end", {{"frames", time.FrameCount()},
                            {"game_seconds", std::round((time.GameTime() - _startGameTime) * 10000.0) / 10000.0}});
  if (!_options.dumpPhysics.empty() && !engine::PhysicsDebugDump::TryWrite(*_app, _options.dumpPhysics, error)) return false;
  if (!_options.report.empty()) {
    std::ofstream out(_options.report);
    if (!(out << ReportJson(BuildReport(_trace->Lines())).dump(2) << "\n")) {
      error = "cannot write the report file " + _options.report;
      return false;
    }
  }
  _trace->Flush();
  return true;
}

bool Simulator::Run(std::ostream& progress, std::string& error) {
  const double frame = static_cast<double>(1.0f / static_cast<float>(_options.fps));
  auto& time = _app->GetTime();
  // Game time stands still while an advertisement covers the screen; never wait forever for it.
  const double deviceLimit = _options.seconds * 10.0 + 600.0;
  const auto wallStart = std::chrono::steady_clock::now();
  while (!Finished()) {
    if (_clock > deviceLimit) {
      error = "game time stood still for too long (time scale " + std::to_string(time.TimeScale()) + ")";
      return false;
    }
    if (!StepFrame(frame, error)) return false;
    // Paced: the wall clock follows the device clock at --speed.
    if (_options.speed > 0)
      std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(_clock / _options.speed)));
    _wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (_options.progress) ShowProgress(progress, false);
  }
  if (!Finish(error)) return false;
  if (_options.progress) ShowProgress(progress, true);
  return true;
}

std::string Simulator::Status() {
  const auto& lines = _trace->Lines();
  for (; _statusRead < lines.size(); ++_statusRead) {
    const Json& j = lines[_statusRead];
    const std::string event = j["event"];
    if (event == "kill" && j["killer"] == "You") ++_kills;
    else if (event == "player_died") ++_deaths;
    else if (event == "money") _money += j["paid"].get<long>();
    else if (event == "group_count") {
      _clones = j["clones"];
      _drones = j["drones"];
    } else if (event == "flag_captured") _flags += j["team"] == "yellow" ? 1 : 0;
    else if (event == "flag_lost") _flags -= j["team"] == "yellow" ? 1 : 0;
    else if (event == "scene_load") _clones = _drones = _flags = 0;
  }
  return "kills " + std::to_string(_kills) + "  deaths " + std::to_string(_deaths) + "  money " + std::to_string(_money) +
         "  clones " + std::to_string(_clones) + "  drones " + std::to_string(_drones) + "  flags " + std::to_string(_flags);
}

void Simulator::ShowProgress(std::ostream& out, bool final) {
  static const bool tty = isatty(fileno(stderr));
  auto& time = _app->GetTime();
  double done = _options.seconds > 0 ? std::min(1.0, time.GameTime() / _options.seconds) : 1.0;
  if (tty) {
    if (!final && _wallSeconds - _lastProgressWall < 0.1) return;
    _lastProgressWall = _wallSeconds;
    constexpr int width = 30;
    int filled = static_cast<int>(done * width);
    out << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(width - filled), '.')
        << "] " << std::fixed << std::setprecision(1) << time.GameTime() << "/" << _options.seconds << " s  scene "
        << _app->Scenes().ActiveSceneIndex() << "  " << Status() << "   ";
    if (final) out << "\n";
    out.flush();
  } else {
    // Off a terminal: a line at each tenth of the run.
    double tenth = std::floor(done * 10.0);
    if (!final && tenth <= _lastProgressWall) return;
    if (final && _lastProgressWall >= 10) return;
    _lastProgressWall = tenth;
    out << "kelvane sim: " << std::fixed << std::setprecision(1) << time.GameTime() << "/" << _options.seconds
        << " s, scene " << _app->Scenes().ActiveSceneIndex() << ", " << Status() << "\n";
  }
}

void Simulator::PrintSummary(std::ostream& out) const {
  auto& time = _app->GetTime();
  const int scene = _app->Scenes().ActiveSceneIndex();
  const std::string* name = _app->Scenes().NameOf(scene);
  out << "kelvane sim: ran " << std::fixed << std::setprecision(1) << time.GameTime() << " s of game time in "
      << time.FrameCount() << " frames (" << std::setprecision(2) << _wallSeconds << " s wall";
  if (_wallSeconds > 0) out << ", " << std::setprecision(0) << time.UnscaledTime() / _wallSeconds << "x real time";
  out << ")\n";
  out << "  scene at the end: " << scene << " (" << (name ? *name : "?") << "), objects: "
      << _app->ActiveScene().Objects().size() << "\n";
  out << "  scene loads: " << _trace->Count("scene_load") << ", inputs: " << _trace->Count("input")
      << ", stored values written: " << _trace->Count("store") << "\n";
  out << "  store: " << _storeLabel << "\n";
  if (!_options.trace.empty()) out << "  trace: " << _options.trace << " (" << _trace->Lines().size() << " lines)\n";
  out << "\n";
  PrintReport(BuildReport(_trace->Lines()), out);
}

}  // namespace sim
