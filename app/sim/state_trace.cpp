/*
 * Looks at the camera and at every fighter once a frame and writes a trace line when the period is
 * up or when something discrete has changed. CameraLine and FighterLine each build a StateLine,
 * and Emit compares its discrete text with the one last kept under the same key. Nothing is
 * written until AttachStateTrace hands over a trace, and the remembered texts are dropped whenever
 * a scene is built.
 */
#include "app/sim/state_trace.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/application.h"
#include "engine/render/audio_system.h"
#include "game/camera/camera_rotator.h"
#include "game/camera/cameras_switcher.h"
#include "game/combat/character_info.h"

namespace sim {

namespace {

using Kelvane::CharacterInfo;
using Kelvane::Camera::CameraRotator;
using Kelvane::Camera::CamerasSwitcher;

double Round(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double r = std::round(v * scale) / scale;
  return r == 0 ? 0 : r;  // no "-0" in the trace
}

// Degrees in (-180, 180], so that a slight look down reads -5 rather than 355.
double Signed(double degrees) {
  // fmod keeps the sign of its input, hence the second test: -190 becomes 170, and -180 becomes
  // 180.
  double d = std::fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

const char* CameraName(CameraType type) {
  switch (type) {
    case CameraType::Follow: return "follow";
    case CameraType::Aim: return "aim";
    case CameraType::Giant: return "giant";
  }
  return "?";
}

// A state line split into what is written and what, when it differs from last time, counts as a
// change (continuous values such as angles and float parameters only go out with the period).
struct StateLine {
  Json fields;
  std::string discrete;
};

StateLine CameraLine(engine::Application& app) {
  StateLine line;
  auto& scene = app.ActiveScene();
  auto* switcher = scene.FindComponent<CamerasSwitcher>();
  auto* brain = scene.FindComponent<engine::CameraBrain>();
  // A line without fields tells Emit to write nothing and remember nothing.
  if (!switcher && !brain) return line;
  if (switcher) line.fields["mode"] = CameraName(switcher->CurrentCameraType());
  if (brain) {
    auto* live = brain->ActiveCamera();
    line.fields["live"] = live ? std::string_view(live->Object().Name()) : std::string_view();
    line.fields["blending"] = brain->IsBlending();
    line.fields["blend"] = Round(brain->BlendProgress(), 2);
  }
  if (auto* rotator = scene.FindComponent<CameraRotator>()) {
    line.fields["yaw"] = Round(rotator->CurrentHorizontalRotation(), 1);
    line.fields["pitch"] = Round(rotator->CurrentVerticalRotation(), 1);
  }
  // The defaults fill in for a missing switcher or brain, so the compared text always has three
  // parts. Blend progress, yaw and pitch stay out of it; a turning camera would otherwise write a
  // line every frame.
  line.discrete =
      Json{line.fields.value("mode", ""), line.fields.value("live", ""), line.fields.value("blending", false)}.dump();
  return line;
}

StateLine FighterLine(const CharacterInfo& fighter) {
  StateLine line;
  const auto& object = fighter.Object();
  const auto& t = object.GetTransform();
  const engine::Vector3 euler = t.EulerAngles();
  const double scale = Round(t.LossyScale().y, 2);
  line.fields["who"] = fighter.CharacterName();
  line.fields["object"] = object.Name();
  line.fields["scale"] = scale;
  line.fields["yaw"] = Round(euler.y, 1);
  line.fields["pitch"] = Round(Signed(euler.x), 1);
  // The scale is compared after rounding, so 1.001 and 1.004 both read 1 and count as no change.
  Json discrete = Json::array({scale});
  const auto* animator = object.GetComponentInChildren<engine::Animator>();
  if (animator && animator->HasController()) {
    // Only layer 0 is traced.
    const auto state = animator->GetCurrentStateInfo(0);
    line.fields["state"] = std::string(state.name);
    discrete.push_back(std::string(state.name));
    Json params = Json::object();
    for (const auto& p : animator->Controller()->Parameters()) {
      const int id = engine::Animator::StringToHash(p.name);
      switch (p.kind) {
        case engine::AnimatorParameterKind::Float: params[p.name] = Round(animator->GetFloat(id), 2); break;
        case engine::AnimatorParameterKind::Int:
          params[p.name] = animator->GetInteger(id);
          discrete.push_back(params[p.name]);
          break;
        case engine::AnimatorParameterKind::Bool:
          params[p.name] = animator->GetBool(id);
          discrete.push_back(params[p.name]);
          break;
        case engine::AnimatorParameterKind::Trigger:
          // A trigger is listed only while it is set, and it stays out of the discrete text, so
          // setting one does not force a line by itself.
          if (animator->IsTriggerSet(id)) params[p.name] = true;
          break;
      }
    }
    line.fields["params"] = std::move(params);
  }
  line.discrete = discrete.dump();
  return line;
}

// Runs after the camera is placed, so a line shows the frame as it will be drawn.
class StateTracer : public engine::System {
 public:
  explicit StateTracer(engine::Application& app) : _app(app) {}
  void Configure(Trace* trace, double every) {
    _trace = trace;
    _every = every;
  }
  int Order() const override { return 1001; }
  // With the memory empty, the camera and each fighter count as new and get a line at once in the
  // new scene.
  void SceneBuilt(engine::Scene&) override { _last.clear(); }
  void LateFrame() override {
    if (!_trace) return;
    const double now = _app.GetTime().GameTime();
    const bool periodic = now + 1e-9 >= _next;
    // The next time is counted from now, not from when the line was due: with a period of 0.5, a
    // line due at 0.5 but reached at 0.51 sets 1.01. A long frame therefore causes no burst of
    // late lines.
    if (periodic) _next = now + _every;
    Emit(TraceEvent::CAMERA_STATE, "camera", CameraLine(_app), periodic);
    _fighters.clear();
    _app.ActiveScene().FindComponents(_fighters);
    for (const auto* fighter : _fighters)
      Emit(TraceEvent::FIGHTER_STATE, fighter->Object().Name(), FighterLine(*fighter), periodic);
  }

 private:
  void Emit(const char* event, const std::string& key, StateLine line, bool periodic) {
    if (line.fields.empty()) return;
    // try_emplace leaves an existing entry alone, so the old text is still there to compare with.
    auto [it, added] = _last.try_emplace(key, line.discrete);
    const bool changed = added || it->second != line.discrete;
    it->second = line.discrete;
    if (!periodic && !changed) return;
    _trace->Write(event, std::move(line.fields));
  }

  engine::Application& _app;
  Trace* _trace = nullptr;
  double _every = 0;
  double _next = 0;
  std::map<std::string, std::string> _last;  // by camera or fighter object: its last discrete state
  // Refilled every frame, so no pointer is used after the frame in which it was found.
  std::vector<CharacterInfo*> _fighters;
};

}  // namespace

// The period is in game time, so no periodic line falls due while game time stands still; discrete
// changes are still written.
void AttachStateTrace(engine::Application& app, Trace& trace, double everySeconds) {
  // Sounds are traced on every run (sound_trace.cpp), so the state trace adds none of its own.
  app.GetSystem<StateTracer>().Configure(&trace, everySeconds);
}

}  // namespace sim
