#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Kelvane::Core {
class SceneLoader;
}

namespace content::match {

// Small builders the match interface shares; sizes are canvas units.

// A rectangle anchored at `anchor` of its parent, its pivot there too, `position` away from it.
engine::RectTransform& AnchoredRect(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 position,
                                    engine::Vector2 size);
// A rectangle covering the horizontal band [left, right] (fractions) of its parent, full height.
engine::RectTransform& BandRect(engine::GameObject& object, float left, float right);
// A text label object filling the band [left, right] of `parent`.
engine::Text& BuildLabel(engine::Scene& scene, engine::Transform& parent, const std::string& name, float left,
                         float right, const std::string& text = "", engine::Color color = engine::Color::White());
// A button with a coloured face and a label filling it.
engine::Button& BuildButton(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                            const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                            engine::Vector2 size, engine::Color face);
// A click on the button calls `load` on the scene's SceneLoader, looked up at the click (the
// loader may be built after the button).
void BindToSceneLoader(engine::Button& button, void (Kelvane::Core::SceneLoader::*load)());

}  // namespace content::match
