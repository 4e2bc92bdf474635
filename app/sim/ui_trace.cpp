/*
 * Turns changes in the visible interface into trace lines. The system registered here asks its
 * readout for the changes at each frame's end and builds one JSON object per changed widget, with
 * fields that depend on the widget's kind. A frame without changes writes nothing.
 */
#include "app/sim/ui_trace.h"

#include <cmath>
#include <memory>

#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "engine/ui/ui_readout.h"

namespace sim {

namespace {

// Hundredths as a double, so the line reads 0.33 rather than the float's 0.330000013.
double Hundredths(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// There is no default case, so compilers can warn when a new kind is added; a value outside the
// enumerators falls through to "?".
const char* WidgetName(engine::UiReadout::Kind kind) {
  switch (kind) {
    case engine::UiReadout::Kind::Text: return "text";
    case engine::UiReadout::Kind::Image: return "image";
    case engine::UiReadout::Kind::Slider: return "slider";
  }
  return "?";
}

// Looks at the interface once a frame, after deferred destroys, as the player would see it drawn.
class UiTraceSystem : public engine::System {
 public:
  UiTraceSystem(engine::Application& app, Trace& trace) : _readout(app), _trace(trace) {}

  int Order() const override { return engine::SystemOrder::OBSERVERS; }
  void FrameEnd() override {
    for (const auto& item : _readout.Changes()) {
      Json fields{
          {"widget", WidgetName(item.kind)}, {"object", item.object}, {"path", item.path}, {"shown", item.shown}};
      // What a hidden widget would display is left out, so its line has just the four common
      // fields.
      if (item.shown) {
        switch (item.kind) {
          case engine::UiReadout::Kind::Text:
            fields["text"] = item.text;
            fields["color"] = item.color.ToHex().substr(0, 7);
            break;
          case engine::UiReadout::Kind::Image:
            fields["fill"] = Hundredths(item.fill);
            fields["color"] = item.color.ToHex().substr(0, 7);
            break;
          case engine::UiReadout::Kind::Slider:
            // Halves round away from zero: 0.125 becomes 12.5, then 13, and is written as 0.13.
            fields["value"] = Hundredths(item.value);
            fields["max"] = Hundredths(item.maxValue);
            break;
        }
      }
      // Moving hands the values over to the trace's line without copying them; the object is
      // rebuilt for the next item.
      _trace.Write(TraceEvent::UI, std::move(fields));
    }
  }

 private:
  engine::UiReadout _readout;
  Trace& _trace;
};

}  // namespace

void AttachUiTrace(engine::Application& app, Trace& trace) {
  app.AddSystem(std::make_unique<UiTraceSystem>(app, trace));
}

}  // namespace sim
