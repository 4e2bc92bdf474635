#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// A text label in the interface.
class Text : public Graphic {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }

 private:
  std::string _text;
};

}  // namespace engine
