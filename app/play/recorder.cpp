/*
 * Writes a windowed session to a script file and mirrors the window's inputs to the trace. Open
 * comes first, writing two header lines and hooking up the observers. After that, each frame runs
 * between BeforeStep and AfterStep: the first records what differs from the state saved after the
 * previous frame, the second saves that state anew, so that changes made by the frame itself do
 * not count as window input. Finish closes the script with a stop entry.
 */
#include "app/play/recorder.h"

#include <iostream>

#include "app/play/play_options.h"
#include "app/sim/recording.h"
#include "app/sim/simulator.h"
#include "app/sim/trace_events.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"

namespace play {

using Kind = sim::ScriptEntry::Kind;

bool Recorder::Open(const std::string& path, const PlayOptions& options, std::string& error) {
  _path = path;
  _file.open(path, std::ios::out | std::ios::trunc);
  if (!_file) {
    error = "cannot write the recording " + path;
    return false;
  }
  auto& app = _simulator.App();
  _screen = app.GetInput().ScreenSize();
  _paused = app.IsPaused();
  _pendingLoad = app.Scenes().PendingLoad();
  _file << "# kelvane play --record: replay with kelvane sim --script " << path << "\n";
  _line = 1;
  _file << sim::RecordedOptionsLine(options.sim, options.personViewer, options.personConsent, _screen.x, _screen.y,
                                    options.width, options.height)
               .dump()
        << "\n";
  ++_line;
  _file.flush();
  if (!options.sim.store.empty())
    std::cerr << "kelvane play: the recording starts from an empty store; its replay may differ from this run\n";
  // With another kind of service the cast gives null and no answers are recorded from it.
  if (auto* ads = dynamic_cast<engine::SimulatedAdMediation*>(app.Service<engine::IAdMediation>()))
    ads->OnShowEndedByPerson.Add(this, &Recorder::OnShowEndedByPerson);
  if (auto* consent = dynamic_cast<engine::SimulatedConsent*>(app.Service<engine::IConsent>()))
    consent->OnFormAnsweredByPerson.Add(this, &Recorder::OnFormAnsweredByPerson);
  // Script entries get the current step and clock but no trace event here. The lambda holds
  // `this`, so the recorder must outlive its use by the simulator.
  _simulator.SetEntryObserver([this](const sim::ScriptEntry& e) {
    sim::ScriptEntry copy = e;
    copy.step = _simulator.Steps();
    copy.time = _simulator.DeviceClock();
    _file << sim::ScriptEntryJson(copy).dump() << "\n";
    ++_line;
  });
  return true;
}

void Recorder::Record(sim::ScriptEntry e) {
  if (_finished) return;
  e.step = _simulator.Steps();
  e.time = _simulator.DeviceClock();
  e.byWindow = true;
  e.line = ++_line;
  _file << sim::ScriptEntryJson(e).dump() << "\n";
  // The same line the replay writes when it runs this entry.
  sim::Json fields{{"do", sim::KindName(e.kind)}, {"line", e.line}};
  if (e.kind == Kind::Load) fields["scene_index"] = e.scene;
  sim::AddRecordedInputFields(e, fields);
  _simulator.GetTrace().Write(sim::TraceEvent::INPUT, std::move(fields));
}

void Recorder::OnShowEndedByPerson(bool watched) {
  if (_inStep) return;  // a replayed answer: the observer writes it
  sim::ScriptEntry e;
  e.kind = Kind::AdEnd;
  e.yes = watched;
  Record(e);
}

void Recorder::OnFormAnsweredByPerson(bool accepted) {
  if (_inStep) return;
  sim::ScriptEntry e;
  e.kind = Kind::ConsentForm;
  e.yes = accepted;
  Record(e);
}

void Recorder::BeforeStep() {
  auto& app = _simulator.App();
  if (app.IsPaused() != _paused) {
    _paused = app.IsPaused();
    sim::ScriptEntry e;
    e.kind = _paused ? Kind::Pause : Kind::Resume;
    Record(e);
  }
  // Esc where a level has no menu button loads the main menu directly.
  const auto pending = app.Scenes().PendingLoad();
  // Only AfterStep refreshes _pendingLoad, so a load requested during a step is not recorded here.
  if (pending && pending != _pendingLoad) {
    sim::ScriptEntry e;
    e.kind = Kind::Load;
    e.scene = *pending;
    Record(e);
  }
  const engine::Vector2 screen = app.GetInput().ScreenSize();
  if (screen.x != _screen.x || screen.y != _screen.y) {
    _screen = screen;
    sim::ScriptEntry e;
    e.kind = Kind::Screen;
    e.x = screen.x;
    e.y = screen.y;
    Record(e);
  }
  const auto& queued = app.GetInput().Queued();
  // Indexed by the event's kind, so the order must match that enum.
  constexpr const char* KINDS[] = {"press", "drag", "release"};
  // With 2 events left over and 5 queued now, indices 2 to 4 are recorded. If the queue has
  // shrunk, min makes the loop do nothing.
  for (size_t i = std::min(_queuedBefore, queued.size()); i < queued.size(); ++i) {
    sim::ScriptEntry e;
    e.kind = Kind::Pointer;
    e.name = KINDS[static_cast<int>(queued[i].kind)];
    e.pointer = queued[i].pointerId;
    e.x = queued[i].position.x;
    e.y = queued[i].position.y;
    Record(e);
  }
  // Gets the input out before the step, so it survives a crash inside it.
  _file.flush();
  _inStep = true;
}

void Recorder::AfterStep() {
  _inStep = false;
  auto& app = _simulator.App();
  // Paused, nothing was ticked: what is queued stays for a later frame and is recorded already.
  _queuedBefore = app.GetInput().Queued().size();
  _paused = app.IsPaused();
  _screen = app.GetInput().ScreenSize();
  _pendingLoad = app.Scenes().PendingLoad();
}

// Bypasses Record, so the stop leaves no trace event. Later calls do nothing.
void Recorder::Finish() {
  if (_finished) return;
  sim::ScriptEntry e;
  e.kind = Kind::Stop;
  e.step = _simulator.Steps();
  e.time = _simulator.DeviceClock();
  e.byWindow = true;
  _file << sim::ScriptEntryJson(e).dump() << "\n";
  _file.flush();
  _finished = true;
}

}  // namespace play
