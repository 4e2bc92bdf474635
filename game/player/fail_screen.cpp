#include "game/player/fail_screen.h"

#include "engine/ui/text.h"
#include "game/player/player.h"

namespace Kelvane {

void FailScreen::SetPlayer(Player::Player* player) {
  // Set after this screen was enabled (an object built at run time): follow the new player.
  const bool subscribed = IsActiveAndEnabled();
  if (subscribed) Unsubscribe();
  _player.Reset(player);
  if (subscribed) Subscribe();
}

void FailScreen::SetFailText(engine::Text* text) { _failText.Reset(text); }

void FailScreen::Enabled() { Subscribe(); }

void FailScreen::Disabled() { Unsubscribe(); }

void FailScreen::Subscribe() {
  if (Player::Player* player = _player.Get()) {
    _playerHandlers += player->OnRespawn.Connect(this, &FailScreen::Hide);
    _playerHandlers += player->OnDead.Connect(this, &FailScreen::Show);
  }
}

void FailScreen::Unsubscribe() { _playerHandlers.Clear(); }

void FailScreen::Show() {
  engine::Text* text = _failText.Get();
  if (!text) return;
  _fadeTween.Kill();
  _fadeTween = engine::Tween::Fade(*text, 1, _showDuration).SetEase(_showEase);
}

void FailScreen::Hide() {
  // At once, and a fade-in still running must not bring the text back afterwards.
  _fadeTween.Kill();
  if (engine::Text* text = _failText.Get()) text->SetColor(text->GetColor().WithAlpha(0));
}

}  // namespace Kelvane
