/*
 * Builds the rectangles, labels and buttons the match screens are made of, each as components on a
 * scene object. BuildButton combines the other helpers: AnchoredRect places the face and
 * BuildLabel, through BandRect, stretches the text over it. BindToSceneLoader then gives a
 * finished button its action.
 */
#include "content/match/match_widgets.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/scene_loader.h"

namespace content::match {

// Both anchors are one point, so the size delta is the size itself. With anchor {0, 1}, position
// {40, -40} and size {180, 90}, the box runs from 40 to 220 right of the parent's left edge and
// from 40 to 130 below its top.
engine::RectTransform& AnchoredRect(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 position,
                                    engine::Vector2 size) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

engine::RectTransform& BandRect(engine::GameObject& object, float left, float right) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({left, 0}, {right, 1});
  // With the anchors apart, the size delta is added to the span between them; zero makes the
  // rectangle match the band exactly and follow the parent when it resizes.
  rect.SetSizeDelta({0, 0});
  return rect;
}

engine::Text& BuildLabel(engine::Scene& scene, engine::Transform& parent, const std::string& name, float left,
                         float right, const std::string& text, engine::Color color) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  BandRect(object, left, right);
  auto& label = object.AddComponent<engine::Text>();
  label.SetText(text);
  label.SetColor(color);
  return label;
}

engine::Button& BuildButton(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                            const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                            engine::Vector2 size, engine::Color face) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  AnchoredRect(object, anchor, position, size);
  object.AddComponent<engine::Image>().SetColor(face);
  auto& button = object.AddComponent<engine::Button>();
  // The label is a child named after the button, so "RestartButton" gets "RestartButtonLabel".
  BuildLabel(scene, object.GetTransform(), name + "Label", 0, 1, label);
  return button;
}

void BindToSceneLoader(engine::Button& button, void (Kelvane::Core::SceneLoader::*load)()) {
  // The scene outlives its buttons and their handlers.
  engine::Scene* scene = &button.Object().GetScene();
  // Captures the scene and the member pointer by value, as the parameters are gone by the time of
  // a click. If the scene has no loader then, the click does nothing.
  button.OnClick.AddListener([scene, load] {
    if (auto* loader = scene->FindComponent<Kelvane::Core::SceneLoader>(true)) (loader->*load)();
  });
}

}  // namespace content::match
