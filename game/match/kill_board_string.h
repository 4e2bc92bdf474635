#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Kelvane::KillBoard {

// One kill-feed row: the killer's name, a bullet icon and the victim's name, each name in its
// fighter's colour.
class KillBoardString : public engine::Component {
 public:
  // Scene settings.
  void SetKillerName(engine::Text* text);
  void SetBulletImage(engine::Image* image);
  void SetVictimName(engine::Text* text);
  engine::Text* KillerName() const { return _killerName.Get(); }
  engine::Image* BulletImage() const { return _bulletImage.Get(); }
  engine::Text* VictimName() const { return _victimName.Get(); }

  void Show(const std::string& killerName, engine::Color32 killerNameColor, const std::string& victimName,
            engine::Color32 victimNameColor);
  // Empty labels, no icon.
  void Hide();

 private:
  engine::Handle<engine::Text> _killerName;
  engine::Handle<engine::Image> _bulletImage;
  engine::Handle<engine::Text> _victimName;
};

}  // namespace Kelvane::KillBoard
