#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "game/match/flag_color.h"

namespace engine {
class Text;
}

namespace Kelvane {

// The flag's capture bar as a number beside a percent label, both in the followed team's colour.
class FlagView : public engine::Component {
 public:
  // The label colour of a team: white for Gray and anything unknown.
  static engine::Color TeamColor(FlagColor color);

  // Scene settings: the number, and the percent label whose text the scene gives.
  void SetProgressText(engine::Text* text);
  void SetProcentText(engine::Text* text);
  engine::Text* ProgressText() const { return _progressText.Get(); }
  engine::Text* ProcentText() const { return _procentText.Get(); }

  // "0" in white; the flag calls it before its first frame.
  void Initialize();
  // The progress rounded to a whole number (99.5 reads 100), in the colour of `flagColor`.
  void UpdateView(float progress, FlagColor flagColor);

 private:
  void Paint(engine::Color color);

  engine::Handle<engine::Text> _progressText;
  engine::Handle<engine::Text> _procentText;
};

}  // namespace Kelvane
