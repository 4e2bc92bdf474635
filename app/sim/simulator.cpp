/*
 * Runs the game without a window: it steps the application at a chosen frame time, feeds it
 * scripted input and an autopilot, and sends what happens to a trace. Prepare picks the store,
 * loads the script, opens the trace, installs services and loads the first scene; StepFrame
 * applies input, ticks the application and flushes the trace; Finish writes the closing line, the
 * physics dump and the report. Trace lines also feed the report builder and the counters behind
 * the status line. Two clocks run side by side: the device clock, which advances on every
 * completed step, and the application's game time, which can stand still.
 */
#include "app/sim/simulator.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <thread>

#include "app/sim/player_trace.h"
#include "app/sim/recording.h"
#include "app/sim/report.h"
#include "app/sim/sim_services.h"
#include "app/sim/state_trace.h"
#include "app/sim/trace_events.h"
#include "app/sim/trace_sources.h"
#include "app/sim/tracing_store.h"
#include "app/sim/ui_trace.h"
#include "content/layers.h"
#include "content/levels/levels.h"
#include "content/levels/scene_list.h"
#include "content/object_names.h"
#include "engine/navigation/physics_debug_dump.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"
#include "engine/store/fail_safe_store.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"

namespace sim {

// The trace, the finger driver and the autopilot are all built on the application, so it has to
// exist before them.
Simulator::Simulator(SimOptions options) : _options(std::move(options)) {
  engine::Application::Settings settings;
  settings.seed = _options.seed;
  settings.targetFrameRate = _options.fps;
  _app = std::make_unique<engine::Application>(settings);
  _trace = std::make_unique<Trace>(*_app);
  _fingers = std::make_unique<FingerDriver>(*_app);
  _autopilot = std::make_unique<Autopilot>(*_app, *_fingers, *_trace);
  // The callback keeps `this`. That holds because a Simulator can be neither copied nor moved: it
  // has unique_ptr members and declares its own destructor.
  _trace->OnLine([this](const Json& line) {
    _report.Add(line);
    Tally(line);
  });
  // Prepare checks the scene option, and scene numbers in the script, against this registry, so it
  // has to be filled by then.
  content::RegisterScenes(*_app);
}

Simulator::~Simulator() {
  // The application goes first: its last hooks may still write to the trace.
  _app.reset();
  // The result is dropped, as a destructor has no caller to give a reason to.
  if (_trace) _trace->Flush();
}

// `_failSafe` is set only when --store names a database, so a memory store or one given through
// UseStore yields an empty list here.
std::vector<std::string> Simulator::UnsavedKeys() const {
  return _failSafe ? _failSafe->UnsavedKeys() : std::vector<std::string>{};
}

// Waiting is measured on the device clock, so a paced run and an unpaced one retry at the same
// frames. While every try fails, the waits grow 1, 2, 4, 8, 16 and then 30 seconds; `last` skips
// the wait altogether.
void Simulator::RetryStore(bool last) {
  if (!_failSafe || (!last && _clock < _nextStoreRetry)) return;
  if (_failSafe->Retry()) {
    // A write that fails from now on is tried again a second later at the earliest.
    _nextStoreRetry = _clock + STORE_RETRY_SECONDS;
    // One success puts the wait back to its shortest, so an old run of failures does not slow down
    // the next recovery.
    _storeRetrySeconds = STORE_RETRY_SECONDS;
    return;
  }
  // A store that keeps failing is asked less and less often: each try may wait for its lock.
  _nextStoreRetry = _clock + _storeRetrySeconds;
  _storeRetrySeconds = std::min(_storeRetrySeconds * 2, STORE_RETRY_MAX_SECONDS);
}

// A false return can leave the run half prepared, for instance with the store already installed
// when the script fails to load, so the caller should not go on to StepFrame.
bool Simulator::Prepare(std::string& error) {
  auto& scenes = _app->Scenes();
  if (!scenes.Has(_options.scene)) {
    error = "unknown scene " + std::to_string(_options.scene) + " (known: " + scenes.KnownIndices() + ")";
    return false;
  }
  std::unique_ptr<engine::IKeyValueStore> store;
  try {
    if (_options.store.empty()) {
      // The label is left alone here: it is "memory" unless UseStore has set another.
      store = _givenStore ? std::move(_givenStore) : std::make_unique<engine::MemoryStore>();
    } else {
      // The word "default" is taken as a keyword, so a database file of exactly that name needs a
      // path such as ./default.
      std::string path = _options.store == "default" ? engine::SqliteStore::DefaultPath() : _options.store;
      auto failSafe = std::make_unique<engine::FailSafeStore>(
          std::make_unique<engine::SqliteStore>(path), [this](const std::string& key, const std::string& reason) {
            std::cerr << "kelvane sim: " << reason << " (kept in memory, written again later)\n";
            // This can run late, since the store belongs to the application; the destructor
            // therefore drops the application while the trace still exists.
            _trace->Write(TraceEvent::STORE_ERROR, {{"key", key}, {"reason", reason}});
          });
      // The raw pointer must be taken before the move below, which empties `failSafe`. It stays
      // usable only as long as the application keeps this store.
      _failSafe = failSafe.get();
      store = std::move(failSafe);
      _storeLabel = path;
    }
  } catch (const engine::StoreError& e) {
    error = e.what();
    return false;
  }
  // The tracing wrapper goes around whichever store was chosen, so a memory run and a durable run
  // are traced alike.
  _app->SetStore(std::make_unique<TracingStore>(std::move(store), *_trace));
  if (!_options.script.empty()) {
    try {
      _script = LoadScript(_options.script, [&](int index) { return scenes.Has(index); });
    } catch (const ScriptError& e) {
      error = e.what();
      return false;
    }
    // This has to happen before the first frame, because it also works out `_stopStep`, which
    // Finished reads.
    TakeRecordedLines();
  }
  if (!_options.trace.empty() && !_trace->Open(_options.trace, error)) return false;
  InstallSimServices(*_app, _options);
  // A recording made at the window: the same screen, and the person's answers come from the script.
  if (_options.screenWidth > 0 && _options.screenHeight > 0)
    _app->GetInput().SetScreenSize({_options.screenWidth, _options.screenHeight});
  // With an ad service of another type the cast gives null and the option has no effect; the
  // consent service below is handled the same way.
  if (auto* ads = dynamic_cast<engine::SimulatedAdMediation*>(_app->Service<engine::IAdMediation>());
      ads && _options.personViewer)
    ads->SetPersonViewer(true);
  if (auto* consent = dynamic_cast<engine::SimulatedConsent*>(_app->Service<engine::IConsent>());
      consent && _options.personConsent)
    consent->SetPersonAnswers(true);
  // The tracers are attached before the first scene is loaded, so that they can catch what happens
  // during that load.
  AttachTraceSources(*_app, *_trace);
  if (_options.traceUi) AttachUiTrace(*_app, *_trace);
  AttachPlayerTrace(*_app, *_trace, _options.tracePoseSeconds);
  if (_options.traceStateSeconds > 0) AttachStateTrace(*_app, *_trace, _options.traceStateSeconds);
  _trace->Write(
      TraceEvent::SIM_START,
      {{"scene", _options.scene}, {"seconds", _options.seconds}, {"seed", _options.seed}, {"fps", _options.fps}});
  _app->LoadSceneNow(_options.scene);
  // Finished and StepTour measure from this point, so game time that passed before it does not
  // count towards --seconds.
  _startGameTime = _app->GetTime().GameTime();
  _wallStart = std::chrono::steady_clock::now();
  if (_options.autopilot) {
    // Started in a level without a tour, the autopilot plays that level; --level is the menu's choice.
    const bool inLevel = content::FindLevel(_options.scene) != nullptr;
    // An explicit list of levels wins. Without one, starting in scene 3 gives {3} if that is a
    // level, and otherwise the tour holds only the --level choice. Each branch yields at least one
    // entry, which front() below relies on.
    _tour = !_options.levels.empty() ? _options.levels
            : inLevel                ? std::vector<int>{_options.scene}
                                     : std::vector<int>{_options.level};
    _autopilot->Play(_tour.front());
  }
  return true;
}

// The comma is added only once `out` has text, so an empty list gives an empty string.
std::string JoinKeys(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& key : keys) out += (out.empty() ? "" : ", ") + key;
  return out;
}

// A stream may hold text back until it is flushed, so a full disk can show up after a successful
// `<<`. That is why the state is checked again after the flush and the close. An existing file is
// replaced.
bool WriteWholeFile(const std::string& path, const std::string& text, const char* what, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = std::string("cannot write ") + what + " " + path + ": " + std::strerror(errno);
    return false;
  }
  out << text;
  out.flush();
  // The flush's errno is saved at once because close() may overwrite it. Zero means the flush went
  // through, and a failure reported below then takes its errno from the close.
  const int flushErrno = out ? 0 : errno;
  out.close();
  if (!out) {
    error = std::string("cannot write ") + what + " " + path + ": " + std::strerror(flushErrno ? flushErrno : errno);
    return false;
  }
  return true;
}

namespace {
// Script numbers are kept as floats; trace them as the short decimals they were written as.
double Tidy(float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; }
}  // namespace

// Leaves only entries that act on the game, in their old order, and sets `_stopStep`. For a
// recording with no stop line and no finite length, the end is one past the last recorded frame: a
// last input at frame 410 gives 411, so frame 410 still runs. If no entry carries a frame number
// the result is 0, and the run ends before its first frame.
void Simulator::TakeRecordedLines() {
  long last = -1;
  std::vector<ScriptEntry> kept;
  for (auto& e : _script) {
    if (e.kind == ScriptEntry::Kind::Stop) {
      // The earliest stop wins: stops at frames 500 and 320 leave 320.
      if (_stopStep < 0 || (e.step >= 0 && e.step < _stopStep)) _stopStep = e.step;
      continue;
    }
    if (e.kind == ScriptEntry::Kind::Options) continue;
    last = std::max(last, e.step);
    kept.push_back(std::move(e));
  }
  _script = std::move(kept);
  // A recording cut short (the window's program died) ends after its last input.
  if (_options.recorded && _stopStep < 0 && !std::isfinite(_options.seconds)) _stopStep = last + 1;
}

// Entries with a frame number go by frame, the others by device time. The comparisons accept
// overdue entries, so one that falls between two frames runs at the next. The 1e-9 absorbs
// rounding: sixty additions of 1/60 may end a hair below 1.0. StepFrame stops at the first entry
// not yet due, so a later one waits behind it.
bool Simulator::IsDue(const ScriptEntry& e) const { return e.step >= 0 ? e.step <= _steps : e.time <= _clock + 1e-9; }

// The input line is written after the action, so it follows any lines the action itself caused. An
// entry that throws is neither traced as input, nor counted, nor shown to the observer.
void Simulator::RunEntry(const ScriptEntry& e) {
  Json fields{{"do", KindName(e.kind)}, {"line", e.line}};
  switch (e.kind) {
    case ScriptEntry::Kind::Stick:
      fields["x"] = Tidy(e.x);
      fields["y"] = Tidy(e.y);
      // Only the first stick entry without a joystick is warned about; each one is still traced
      // and counted.
      if (!_fingers->Stick(e.x, e.y) && !_stickWarned) {
        _stickWarned = true;
        std::cerr << "kelvane sim: " << _options.script << ":" << e.line << ": no joystick on screen in scene "
                  << _app->Scenes().ActiveSceneIndex() << "; stick input goes nowhere\n";
      }
      break;
    case ScriptEntry::Kind::Tap:
      fields["control"] = e.name;
      _fingers->Tap(e.name);
      break;
    case ScriptEntry::Kind::Press:
      fields["control"] = e.name;
      _fingers->Press(e.name);
      break;
    case ScriptEntry::Kind::Release:
      fields["control"] = e.name;
      _fingers->Release(e.name);
      break;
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
      // The ControlError ends the run: StepFrame turns it into a message with the script's name
      // and line.
      if (!_autopilot->Goto(e.name, e.x))
        throw ControlError("goto: no object named '" + e.name + "' in scene " +
                           std::to_string(_app->Scenes().ActiveSceneIndex()));
      break;
    }
    case ScriptEntry::Kind::Aim:
      fields["object"] = e.name.empty() ? "nearest" : e.name;
      // An empty name asks for the nearest target and needs no lookup; a given name must exist in
      // the active scene at this moment.
      if (!e.name.empty() && !_app->ActiveScene().Find(e.name))
        throw ControlError("aim: no object named '" + e.name + "' in scene " +
                           std::to_string(_app->Scenes().ActiveSceneIndex()));
      _autopilot->AimAt(e.name);
      break;
    case ScriptEntry::Kind::AimStop: _autopilot->StopAiming(); break;
    case ScriptEntry::Kind::Pause:
      // Kept for Run, which names this line if nothing later in the script resumes the game.
      _pauseLine = e.line;
      _app->SetPaused(true);
      break;
    case ScriptEntry::Kind::Resume: _app->SetPaused(false); break;
    case ScriptEntry::Kind::Ad:
      fields["viewer"] = e.name;
      SetNextAdViewer(*_app, e.name);
      break;
    case ScriptEntry::Kind::Autopilot:
      fields["level"] = e.scene == 0 ? Json("menu") : Json(e.scene);
      // Scene 0 stands for the menu here; other numbers are levels to play.
      if (e.scene == 0) _autopilot->GoToMenu();
      else _autopilot->Play(e.scene);
      break;
    case ScriptEntry::Kind::Pointer:
    case ScriptEntry::Kind::AdEnd:
    case ScriptEntry::Kind::ConsentForm:
    case ScriptEntry::Kind::Screen:
      AddRecordedInputFields(e, fields);
      RunRecordedEntry(*_app, e);
      break;
    // TakeRecordedLines has removed both kinds by now; the cases keep the switch complete.
    case ScriptEntry::Kind::Options:
    case ScriptEntry::Kind::Stop: break;
  }
  _trace->Write(TraceEvent::INPUT, std::move(fields));
  ++_scriptInputs;
  if (_entryObserver) _entryObserver(e);
}

// Input comes before the tick, and the clock and frame count move only after the input, so an
// entry at time 0 or frame 0 already affects the first tick.
bool Simulator::StepFrame(double deviceSeconds, std::string& error) {
  const float frame = static_cast<float>(deviceSeconds);
  try {
    // The window's person acted before the fingers moved in the frame that was recorded.
    while (_nextEntry < _script.size() && _script[_nextEntry].byWindow && IsDue(_script[_nextEntry]))
      RunEntry(_script[_nextEntry++]);
    _fingers->Step(frame);
    StepTour();
    _autopilot->Step();
    while (_nextEntry < _script.size() && IsDue(_script[_nextEntry])) RunEntry(_script[_nextEntry++]);
    _autopilot->NoteScriptHands();
  } catch (const ControlError& e) {
    // `_nextEntry` was advanced before RunEntry was entered, so the entry that threw is the one
    // before it.
    const ScriptEntry& entry = _script[_nextEntry - 1];
    error = _options.script + ":" + std::to_string(entry.line) + ": " + e.what();
    return false;
  }
  // The clock and the frame count advance during a pause too; otherwise a later resume entry would
  // never come due.
  _clock += deviceSeconds;
  ++_steps;
  // A paused application gets no frames, as on a phone in the background.
  if (!_app->IsPaused()) _app->Tick(deviceSeconds);
  RetryStore(false);
  if (!_trace->Flush()) {
    error = _trace->Error();
    return false;
  }
  return true;
}

// With levels {4, 7, 9} and a 90 second run, each share is 30 s, so 65 s of game time is turn 2
// and level 9. With 20 s per level the same moment is turn 3, which wraps round to level 4. An
// endless run without a time per level stays on the first.
void Simulator::StepTour() {
  if (_tour.size() < 2) return;
  const double share =
      _options.levelSeconds > 0 ? _options.levelSeconds : _options.seconds / static_cast<double>(_tour.size());
  if (share <= 0) return;
  const auto turn = static_cast<size_t>(std::floor((_app->GetTime().GameTime() - _startGameTime) / share + 1e-9));
  // With a time per level the tour goes round again; with shares of the run it ends on the last.
  const size_t index = _options.levelSeconds > 0 ? turn % _tour.size() : std::min(turn, _tour.size() - 1);
  // `_tourIndex` starts at 0 and Prepare has already started that level, so the first turn does
  // not start it again.
  if (index == _tourIndex) return;
  _tourIndex = index;
  _trace->Write(TraceEvent::TOUR_NEXT, {{"level", _tour[index]}, {"turn", turn + 1}});
  _autopilot->Play(_tour[index]);
}

// Half a frame of slack keeps rounding from adding a frame. For 10 s at 60 fps the limit is about
// 9.992: 599 frames (9.983) are too few, and 600 are enough even if their sum falls slightly short
// of 10.
bool Simulator::Finished() const {
  if (_stopRequested) return true;
  if (_stopStep >= 0 && _steps >= _stopStep) return true;
  const double frame = 1.0 / _options.fps;
  return _app->GetTime().GameTime() - _startGameTime >= _options.seconds - frame * 0.5;
}

// The flag is set first, so a second call returns true and writes nothing, whatever became of the
// first.
bool Simulator::Finish(std::string& error) {
  if (_finished) return true;
  _finished = true;
  _wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
  auto& time = _app->GetTime();
  _fingers->ReleaseAll();
  _trace->Write(TraceEvent::SIM_END,
                {{"frames", time.FrameCount()},
                 {"game_seconds", std::round((time.GameTime() - _startGameTime) * 10000.0) / 10000.0}});
  if (!_options.dumpPhysics.empty() && !engine::PhysicsDebugDump::TryWrite(*_app, _options.dumpPhysics, error))
    return false;
  // This last try comes before the trace is closed, because a store failure is itself written to
  // the trace.
  RetryStore(true);
  if (!_trace->Close(error)) return false;
  // The report is built last, so it takes in the closing lines as well.
  if (!_options.report.empty() &&
      !WriteWholeFile(_options.report, DumpText(ReportJson(_report.Build()), 2) + "\n", "the report file", error))
    return false;
  return true;
}

// Looks only at entries still to run, so a resume that has already been carried out does not
// count.
bool Simulator::ResumeAhead() const {
  for (size_t i = _nextEntry; i < _script.size(); ++i)
    if (_script[i].kind == ScriptEntry::Kind::Resume) return true;
  return false;
}

// The frame time is fixed and never taken from the wall clock, so --speed changes how long a run
// takes but not the steps it simulates.
bool Simulator::Run(std::ostream& progress, std::string& error) {
  const double frame = 1.0 / _options.fps;
  auto& time = _app->GetTime();
  // Game time stands still while an advertisement covers the screen, for as long as it takes;
  // only a stand-still well past the longest advertisement is a freeze.
  engine::SimulatedAdSettings ads;
  // The settings are parsed here only for their delays; a reason for refusing them is not reported
  // from this place.
  std::string ignored;
  ParseAdsSettings(_options.ads, ads, ignored);
  // For example, delays of 1, 2 and 30 seconds give 600 + 2 * 33 = 666 seconds of permitted
  // stand-still.
  const double stillLimit = FREEZE_SECONDS + 2 * (ads.initializeSeconds + ads.loadSeconds + ads.displaySeconds);
  double lastGameTime = time.GameTime(), stillSince = _clock;
  const auto wallStart = std::chrono::steady_clock::now();
  while (!Finished()) {
    if (!StepFrame(frame, error)) return false;
    // Paused frames add no game time, so without a resume ahead the run could loop without
    // reaching --seconds. The check follows the step, so a resume due in that same frame has
    // already taken effect.
    if (_app->IsPaused() && !ResumeAhead()) {
      error = _options.script + ":" + std::to_string(_pauseLine) +
              ": the script pauses the game and no later line resumes it, so the run cannot reach its end";
      return false;
    }
    // A pause counts as movement here, so a long scripted pause is not taken for a freeze.
    if (time.GameTime() != lastGameTime || _app->IsPaused()) {
      lastGameTime = time.GameTime();
      stillSince = _clock;
    } else if (_clock - stillSince > stillLimit) {
      error = "game time stood still for " + std::to_string(static_cast<long>(_clock - stillSince)) +
              " s of device time (time scale " + std::to_string(time.TimeScale()) + ")";
      return false;
    }
    // Paced: the wall clock follows the device clock at --speed.
    if (_options.speed > 0)
      std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(_clock / _options.speed)));
    // Counted from the start of this loop while it runs; Finish replaces it with the time since
    // Prepare.
    _wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (_options.progress) ShowProgress(progress, false);
  }
  if (!Finish(error)) return false;
  if (_options.progress) ShowProgress(progress, true);
  return true;
}

// Expects a string under "event" on every line. Kills, deaths and money add up over the whole run,
// while clones, drones and flags describe the current scene and go back to zero on a scene load.
void Simulator::Tally(const Json& j) {
  const std::string_view event = j["event"].get_ref<const JsonString&>();
  if (event == TraceEvent::KILL && j["killer"] == content::ObjectNames::PLAYER_CHARACTER) ++_kills;
  else if (event == TraceEvent::PLAYER_DIED) ++_deaths;
  else if (event == TraceEvent::MONEY) _money += j["paid"].get<long>();
  else if (event == TraceEvent::GROUP_COUNT) {
    // These are current totals, so they replace the old values instead of adding to them.
    _clones = j["clones"];
    _drones = j["drones"];
  } else if (event == TraceEvent::FLAG_CAPTURED) _flags += j["team"] == "yellow" ? 1 : 0;
  else if (event == TraceEvent::FLAG_LOST) _flags -= j["team"] == "yellow" ? 1 : 0;
  else if (event == TraceEvent::SCENE_LOAD) _clones = _drones = _flags = 0;
}

std::string Simulator::Status() const {
  return "kills " + std::to_string(_kills) + "  deaths " + std::to_string(_deaths) + "  money " +
         std::to_string(_money) + "  clones " + std::to_string(_clones) + "  drones " + std::to_string(_drones) +
         "  flags " + std::to_string(_flags);
}

// `_lastProgressWall` means wall seconds on a terminal and the last printed tenth elsewhere. It
// starts at -1, so the very first call prints in both cases.
void Simulator::ShowProgress(std::ostream& out, bool final) {
  // The test looks at stderr, so the choice of style fits only when `out` writes there.
  static const bool tty = isatty(fileno(stderr));
  auto& time = _app->GetTime();
  double done = _options.seconds > 0 ? std::min(1.0, time.GameTime() / _options.seconds) : 1.0;
  if (tty) {
    // Redraws at most ten times a second; the final call is always drawn.
    if (!final && _wallSeconds - _lastProgressWall < 0.1) return;
    _lastProgressWall = _wallSeconds;
    constexpr int width = 30;
    int filled = static_cast<int>(done * width);
    // The carriage return redraws the same line, and the spaces at the end cover leftovers of a
    // longer one. Half way through, the bar has 15 marks and 15 dots.
    out << "\r[" << std::string(static_cast<size_t>(filled), '#')
        << std::string(static_cast<size_t>(width - filled), '.') << "] " << std::fixed << std::setprecision(1)
        << time.GameTime() << "/" << _options.seconds << " s  scene " << _app->Scenes().ActiveSceneIndex() << "  "
        << Status() << "   ";
    if (final) out << "\n";
    out.flush();
  } else {
    // Off a terminal: a line at each tenth of the run.
    double tenth = std::floor(done * 10.0);
    // At 37 percent the tenth is 3, and nothing more is printed until 4. A final call is skipped
    // only if the tenth for the full run is already out.
    if (!final && tenth <= _lastProgressWall) return;
    if (final && _lastProgressWall >= 10) return;
    _lastProgressWall = tenth;
    out << "kelvane sim: " << std::fixed << std::setprecision(1) << time.GameTime() << "/" << _options.seconds
        << " s, scene " << _app->Scenes().ActiveSceneIndex() << ", " << Status() << "\n";
  }
}

// Meant for after Finish, which settles the wall time and closes the trace whose counts are
// printed here.
void Simulator::PrintSummary(std::ostream& out, const char* program) const {
  auto& time = _app->GetTime();
  const int scene = _app->Scenes().ActiveSceneIndex();
  const std::string* name = _app->Scenes().NameOf(scene);
  out << program << ": ran " << std::fixed << std::setprecision(1) << time.GameTime() << " s of game time in "
      << time.FrameCount() << " frames (" << std::setprecision(2) << _wallSeconds << " s wall";
  // Skipped when no wall time was measured, which would otherwise mean dividing by zero.
  if (_wallSeconds > 0) out << ", " << std::setprecision(0) << time.UnscaledTime() / _wallSeconds << "x real time";
  out << ")\n";
  out << "  scene at the end: " << scene << " (" << (name ? *name : "?")
      << "), objects: " << _app->ActiveScene().Objects().size() << "\n";
  // The script's lines and the device's presses; a recorder's "input" lines restate the latter.
  const int inputs = _scriptInputs + _deviceInputs;
  out << "  scene loads: " << _trace->Count("scene_load") << ", inputs: " << inputs
      << ", stored values written: " << _trace->Count("store") << "\n";
  out << "  store: " << _storeLabel << "\n";
  if (const auto unsaved = UnsavedKeys(); !unsaved.empty()) out << "  not stored: " << JoinKeys(unsaved) << "\n";
  if (!_options.trace.empty()) out << "  trace: " << _options.trace << " (" << _trace->LineCount() << " lines)\n";
  out << "\n";
  PrintReport(_report.Build(), out);
}

}  // namespace sim
