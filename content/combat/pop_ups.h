#pragma once

namespace engine {
class Scene;
class Template;
}  // namespace engine

namespace Kelvane::PopUps {
class PopUp;
}

namespace content {

// How many pop-up views a scene holds before its pool grows.
inline constexpr int PLACED_POP_UP_VIEWS = 4;

// One floating number ("PopUpView"): a world-space canvas with its label ("PopUpText") and the
// coin picture ("PopUpCoin") shown beside money amounts.
const engine::Template& PopUpViewTemplate();
// The scene's pop-up object "PopUp": the PopUp front, its pool growing from PopUpViewTemplate,
// and `placedViews` free views under it; the scene's installer hands them the main camera.
Kelvane::PopUps::PopUp& BuildPopUps(engine::Scene& scene, int placedViews = PLACED_POP_UP_VIEWS);

}  // namespace content
