/*
 * Writes the fighter's name into its label; the colour is set only at creation, so Show and Hide
 * change the text alone, and without a label they do nothing.
 */
#include "game/combat/character_info.h"

#include "engine/ui/text.h"

namespace Kelvane {

void CharacterInfo::SetView(engine::Text* view) { _view.Reset(view); }

void CharacterInfo::Created() {
  engine::Text* view = _view.Get();
  if (!view) return;
  view->SetText(_characterName);
  view->SetColor(_nameColor.ToColor());
}

void CharacterInfo::Show() {
  if (engine::Text* view = _view.Get()) view->SetText(_characterName);
}

void CharacterInfo::Hide() {
  if (engine::Text* view = _view.Get()) view->SetText("");
}

}  // namespace Kelvane
