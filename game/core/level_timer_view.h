#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}

namespace Kelvane::Core {

// The level timer's label: minutes and seconds left ("05:00"), red for the last half minute.
class LevelTimerView : public engine::Component {
 public:
  // Seconds left below which the label turns red, and stays red.
  static constexpr float TIME_TO_RED = 30.0f;

  // Scene setting.
  void SetTimerText(engine::Text* text);
  engine::Text* TimerText() const { return _timerText.Get(); }

  // Enable and disable the label.
  void Show();
  void Hide();
  // Shows `timer` seconds as "MM:SS" (two digits at least each, whole seconds truncated). A value
  // below zero shows as 00:00, so the label never reads a negative time.
  void UpdateView(float timer);

  // The text UpdateView shows for `timer` seconds.
  static std::string Format(float timer);

 private:
  engine::Handle<engine::Text> _timerText;
};

}  // namespace Kelvane::Core
