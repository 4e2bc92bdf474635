#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace engine {
class Text;
}

namespace Kelvane {

// Identity of a fighter: its shown name, its name colour and whether it is the player's own
// character. Every damage dealer is named by one.
class CharacterInfo : public engine::Component {
 public:
  // Scene settings.
  void SetView(engine::Text* view);
  void SetCharacterName(std::string name) { _characterName = std::move(name); }
  void SetNameColor(engine::Color32 color) { _nameColor = color; }
  void SetIsMain(bool isMain) { _isMain = isMain; }

  const std::string& CharacterName() const { return _characterName; }
  engine::Color32 NameColor() const { return _nameColor; }
  // True only for the player's own character.
  bool IsMain() const { return _isMain; }
  engine::Text* View() const { return _view.Get(); }

  // The label shows the name, or the empty string; both need a label.
  void Show();
  void Hide();

 protected:
  void Created() override;

 private:
  engine::Handle<engine::Text> _view;
  std::string _characterName;
  engine::Color32 _nameColor{0, 0, 0, 0};
  bool _isMain = false;
};

}  // namespace Kelvane
