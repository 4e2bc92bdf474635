/*
 * Fills the main menu with costumed dancers on a row of pedestals and a smile effect above each.
 * One loop runs over PEDESTAL_DANCES, so the length of that array decides how many pedestals,
 * dancers and smiles there are. The loop gathers the smile effects in a list, which goes to a
 * single RandomSmileEffect once all of them exist.
 */
#include "content/dressing/menu_dressing.h"

#include <string>
#include <vector>

#include "content/dressing/dressing_parts.h"
#include "content/player/costumes.h"
#include "content/scenes/environment.h"
#include "engine/animation/animator.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "game/player/costume_template.h"
#include "game/scene/pedestal_dancer.h"
#include "game/scene/random_smile_effect.h"

namespace content {

namespace {

constexpr const char* DANCER_COSTUMES[] = {"Costume_Ninja", "Costume_Knight", "Costume_Astronaut"};
constexpr float PEDESTAL_SPACING = 2.5f;
constexpr float PEDESTAL_HEIGHT = 0.5f;
constexpr float PEDESTAL_Z = 1.0f;
// Above a dancer's head.
constexpr float SMILE_HEIGHT = 2.4f;
constexpr float SMILE_SECONDS = 1.5f;

}  // namespace

void BuildMenuDressing(engine::Scene& scene) {
  BuildFrameRateCap(scene);

  std::vector<engine::ParticleEffect*> smiles;
  constexpr int count = static_cast<int>(std::size(PEDESTAL_DANCES));
  for (int i = 0; i < count; ++i) {
    const std::string index = std::to_string(i);
    // Centres the row on x = 0: with three dances, indexes 0, 1 and 2 give -2.5, 0 and 2.5.
    const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * PEDESTAL_SPACING;
    engine::GameObject& pedestal = BuildBlock(scene, ("Pedestal_" + index).c_str(),
                                              {x, PEDESTAL_HEIGHT * 0.5f, PEDESTAL_Z}, {1.4f, PEDESTAL_HEIGHT, 1.4f});
    pedestal.AddComponent<engine::MeshRenderer>().SetMesh("cylinder");

    // Facing the menu camera, which looks along +z.
    const engine::Vector3 top{x, PEDESTAL_HEIGHT, PEDESTAL_Z};
    // The index wraps, so a fourth dance would wear the first costume again; when FindCostume
    // returns null, DefaultCostume steps in.
    const auto* costume = FindCostume(DANCER_COSTUMES[i % std::size(DANCER_COSTUMES)]);
    const auto& look = costume ? *costume : DefaultCostume();
    engine::GameObject& dancer = scene.Instantiate(look, top, engine::Quaternion::Euler(0, 180, 0));
    dancer.SetName("Dancer_" + index);
    // PedestalDancer goes on the object that holds the Animator, which may be a child of the
    // dancer; a costume with no Animator gets none.
    if (auto* animator = dancer.GetComponentInChildren<engine::Animator>(true))
      animator->Object().AddComponent<Kelvane::PedestalDancer>().SetAnimName(PEDESTAL_DANCES[i]);

    engine::GameObject& smile = scene.CreateObject("Smile_" + index);
    smile.GetTransform().SetPosition(top + engine::Vector3{0, SMILE_HEIGHT, 0});
    auto& effect = smile.AddComponent<engine::ParticleEffect>();
    effect.SetDuration(SMILE_SECONDS);
    smiles.push_back(&effect);
  }

  scene.CreateObject("Smiles").AddComponent<Kelvane::RandomSmileEffect>().SetSmileEffects(smiles);
}

}  // namespace content
