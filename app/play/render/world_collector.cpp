/*
 * Turns the live objects of two scenes into flat draw lists for one frame. A single pass visits
 * the components of each active object and routes them by type: renderers and scenery colliders
 * become solids, lines become point lists, playing effects become billboards. Fighter poses are
 * looked up on the way and change the matrices and colours of the parts they touch. The player's
 * depth has to be known before the pass starts, and sorting has to wait until it ends. Caches for
 * poses and renderer checks last for one collection only.
 */
#include "app/play/render/world_collector.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/play/render/fighter_poses.h"
#include "app/play/render/mesh_shapes.h"
#include "content/bots/bot_template.h"
#include "content/layers.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/match/flag_invader.h"

namespace play {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color GROUND_COLOR{0.56f, 0.78f, 0.47f};
constexpr Color WALL_COLOR{0.86f, 0.83f, 0.78f};
constexpr Color BLOCK_COLOR{0.72f, 0.78f, 0.86f};
constexpr Color VOLUME_COLOR{1.0f, 1.0f, 1.0f, 0.12f};
constexpr int PARTICLES_PER_EFFECT = 10;
constexpr Color SHADOW_COLOR{0, 0, 0, 0.22f};
// Keeps the shadow disc from sharing the floor's depth, which would make the two flicker. The ring
// uses half of it and so lies just below the shadow.
constexpr float SHADOW_LIFT = 0.02f;
// The player's ring on the floor, set apart from its clones; team rings under team fighters.
constexpr Color PLAYER_RING{1.0f, 0.84f, 0.0f, 0.75f};
// Ring sizes multiply the body's x and z scale. The shadow uses 1.1 there, so both rings stick out
// beyond it.
constexpr float PLAYER_RING_SIZE = 1.9f;
constexpr float TEAM_RING_SIZE = 1.45f;
constexpr float TEAM_RING_ALPHA = 0.55f;
constexpr const char* PLAYER_NAME = "Player";
// The parts of the "capsule" figure (see MeshShapes): its belt and its two arms.
constexpr size_t BELT_PART = 3, RIGHT_ARM_PART = 4, LEFT_ARM_PART = 5;
// Pivot of the arm swing, in the figure's own space before its world matrix applies. The side
// value is negated for the left arm.
constexpr float SHOULDER_HEIGHT = 1.0f, SHOULDER_SIDE = 0.46f;
// Limits the blend towards white: at a flash of 1, a channel of 0.2 becomes 0.2 + 0.8 * 0.75 =
// 0.8, so some of the colour survives.
constexpr float FLASH_WHITENESS = 0.75f;
// Another fighter nearer the camera than the player (by this much, along the view) is drawn
// see-through, so the clones following the player never hide it.
constexpr float OCCLUDER_MARGIN = 0.5f;
constexpr float OCCLUDER_ALPHA = 0.3f;

// Good for one Run, which moves the finished frame out. Its caches are keyed by raw pointers, so
// objects must not be destroyed while it works.
class Collector {
 public:
  Collector(engine::Application& app, const engine::Camera& camera, FighterPoses* poses)
      : _app(app), _eye(camera.GetTransform().Position()), _forward(camera.GetTransform().Forward()), _poses(poses) {}

  WorldFrame Run() {
    // Comes before any visit because AddShapes compares each figure with this depth. With no
    // active player the value stays empty and no figure is made see-through.
    if (const GameObject* player = _app.ActiveScene().Find(PLAYER_NAME, false))
      if (player->ActiveInHierarchy()) _playerDepth = Depth(player->GetTransform().Position());
    for (engine::Scene* scene : {&_app.PersistentScene(), &_app.ActiveScene()})
      for (const auto& object : scene->Objects())
        if (object->ActiveInHierarchy()) Visit(*object);
    // Closes the pose frame only after the visits, since they are what calls PoseOf.
    if (_poses) _poses->EndFrame();
    // Larger depth first, so nearer surfaces blend over farther ones. The stable sort keeps items
    // of equal depth in visiting order, so they don't swap places between frames.
    std::stable_sort(_frame.transparent.begin(), _frame.transparent.end(),
                     [](const SolidItem& a, const SolidItem& b) { return a.viewDepth > b.viewDepth; });
    std::stable_sort(_frame.lines.begin(), _frame.lines.end(),
                     [](const LineItem& a, const LineItem& b) { return a.viewDepth > b.viewDepth; });
    return std::move(_frame);
  }

 private:
  // Distance along the view direction, not straight-line distance: looking down +z from the
  // origin, the point (5, 0, 10) has depth 10. Points behind the camera come out negative.
  float Depth(Vector3 p) const { return Vector3::Dot(p - _eye, _forward); }

  void Add(Primitive primitive, const Mat4& model, Color color, bool transparent,
           SurfacePattern pattern = SurfacePattern::Plain) {
    // One depth stands for the whole item, taken at the model's origin, so a large surface is
    // sorted by that point and not by its nearest edge.
    SolidItem item{primitive, model, color, pattern, Depth(model.TransformPoint({}))};
    (transparent ? _frame.transparent : _frame.opaque).push_back(item);
  }

  static Mat4 WorldMatrix(const GameObject& object) {
    const engine::Transform& t = object.GetTransform();
    return Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale());
  }

  // The fighter figure an object belongs to: the outermost ancestor with a fighter's animator
  // (a held weapon has an animator of its own, but moves with the body holding it).
  static const engine::Animator* FigureOf(const GameObject& object) {
    const engine::Animator* found = nullptr;
    // The walk goes on to the root after a match, and each match higher up replaces the one below.
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
      if (const auto* animator = t->Object().GetComponent<engine::Animator>())
        if (animator->IsEnabled() && FighterPoses::IsFighter(*animator)) found = animator;
    return found;
  }

  // Null means "draw as built": either no poses were supplied or the object belongs to no fighter
  // figure. The pointer stays valid while more figures are added, because an unordered_map doesn't
  // move its elements when it grows.
  const FighterPose* PoseFor(const GameObject& object) {
    if (!_poses) return nullptr;
    const engine::Animator* animator = FigureOf(object);
    if (!animator) return nullptr;
    // A figure may have several renderers, but PoseOf runs for it only once per collection; the
    // later ones share the stored result.
    auto [it, added] = _figurePoses.try_emplace(animator);
    if (added) it->second = _poses->PoseOf(animator->Object(), *animator, _app.GetTime().GameTime());
    return &it->second;
  }

  static const GameObject& RootOf(const GameObject& object) {
    const engine::Transform* t = &object.GetTransform();
    while (t->Parent()) t = t->Parent();
    return t->Object();
  }

  // A team fighter's colour (flag levels): none for the gray, teamless ones.
  static std::optional<Color> TeamColor(const GameObject& object) {
    // The team is read from the root object alone, so any child of a fighter gives the same
    // answer.
    const GameObject& root = RootOf(object);
    const auto* invader = root.GetComponent<Kelvane::FlagInvader>();
    if (!invader || invader->TeamColor() == Kelvane::FlagColor::Gray) return std::nullopt;
    const engine::Color32 c = content::TeamNameColor(invader->TeamColor());
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
  }

  // Read right to left: move the shoulder to the origin, turn, move it back. The shoulder point
  // itself stays where it was, so the arm swings from it and not from the figure's feet.
  static Mat4 ArmSwing(float degrees, float side) {
    const Vector3 shoulder{side, SHOULDER_HEIGHT, 0};
    // Negative pitch swings a hanging arm forward.
    return Mat4::Translation(shoulder) * Mat4::Rotation(engine::Quaternion::Euler(-degrees, 0, 0)) *
           Mat4::Translation(Vector3{} - shoulder);
  }

  // Emits one solid per part. The colour is built in layers whose order matters: material, fixed
  // part colour, team belt, hit flash, then see-through alpha. `figure` must be set only for the
  // "capsule" parts, since the belt and arm indices mean nothing in other shapes.
  void AddShapes(const engine::Renderer& renderer, const std::vector<ShapePart>& parts, bool figure = false) {
    const auto& materials = renderer.SharedMaterials();
    const FighterPose* pose = PoseFor(renderer.Object());
    // The pose's body matrix is on the left, so it acts in world space, after the object has been
    // placed.
    const Mat4 world = pose ? pose->body * WorldMatrix(renderer.Object()) : WorldMatrix(renderer.Object());
    const std::optional<Color> team = figure ? TeamColor(renderer.Object()) : std::nullopt;
    bool seeThrough = false;
    if (pose && _playerDepth) {
      const engine::Animator* animator = FigureOf(renderer.Object());
      // With the player at depth 10, a fighter at 9.4 turns see-through and one at 9.6 stays
      // solid. The figure's animator supplies the depth, so all its parts and held items switch
      // together. The animator can't be null here, because a pose exists only when FigureOf found
      // one.
      seeThrough = RootOf(animator->Object()).Name() != PLAYER_NAME &&
                   Depth(animator->GetTransform().Position()) < *_playerDepth - OCCLUDER_MARGIN;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      const ShapePart& part = parts[i];
      const engine::Material* material = nullptr;
      // A slot past the end falls back to the last material: slot 3 of two materials uses index 1.
      // The emptiness check must come first, as size() - 1 would wrap around on an empty list.
      if (!materials.empty())
        material = materials[std::min(static_cast<size_t>(part.materialSlot), materials.size() - 1)].get();
      Color color = material ? material->GetColor() : Color{0.8f, 0.8f, 0.8f};
      const bool transparent = material && material->IsTransparent();
      // Takes over the material's alpha, so a fading material fades its fixed-colour parts too.
      if (part.fixedColor) color = part.fixedColor->WithAlpha(color.a);
      Mat4 local = part.local;
      if (figure && team && i == BELT_PART) color = team->WithAlpha(color.a);
      // The swing goes on the left of the part's own matrix: the arm is first placed on the body,
      // then turned about the shoulder.
      if (figure && pose && i == RIGHT_ARM_PART) local = ArmSwing(pose->rightArm, SHOULDER_SIDE) * local;
      if (figure && pose && i == LEFT_ARM_PART) local = ArmSwing(pose->leftArm, -SHOULDER_SIDE) * local;
      if (pose && pose->flash > 0) {
        const float w = pose->flash * FLASH_WHITENESS;
        color = Color{color.r + (1 - color.r) * w, color.g + (1 - color.g) * w, color.b + (1 - color.b) * w, color.a};
      }
      if (seeThrough) color.a *= OCCLUDER_ALPHA;
      // See-through parts must go to the transparent list even when their material is opaque,
      // because opaque solids are drawn with blending off and their alpha would have no effect.
      Add(part.primitive, world * local, color, transparent || seeThrough);
    }
  }

  void Visit(const GameObject& object) {
    // Each enabled component feeds at most one branch, the first type that matches. An object with
    // several drawable components adds items for each.
    for (const auto& component : object.Components()) {
      if (!component->IsEnabled()) continue;
      const engine::Component* c = component.get();
      if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c))
        AddShapes(*mesh, MeshShapes::Static(mesh->Mesh()));
      else if (const auto* skinned = dynamic_cast<const engine::SkinnedMeshRenderer*>(c)) {
        const bool figure = skinned->Mesh() == "capsule";
        AddShapes(*skinned, MeshShapes::Skinned(skinned->Mesh()), figure);
        if (figure) AddShadow(*skinned);
      } else if (const auto* line = dynamic_cast<const engine::LineRenderer*>(c)) AddLine(*line);
      else if (const auto* effect = dynamic_cast<const engine::ParticleEffect*>(c)) AddEffect(*effect);
      else if (const auto* collider = dynamic_cast<const engine::Collider*>(c)) AddScenery(*collider);
    }
  }

  // A soft dark disc under a fighter's feet grounds it on the floor.
  void AddShadow(const engine::Renderer& body) {
    const engine::Transform& t = body.GetTransform();
    const Vector3 scale = t.LossyScale();
    // The shadow and ring fade with the body: at a material alpha of 0.5 the shadow's 0.22 becomes
    // 0.11. The cap stops an alpha above 1 from darkening it.
    const float alpha = body.SharedMaterial() ? std::min(1.0f, body.SharedMaterial()->GetColor().a) : 1.0f;
    // The identity rotation keeps the disc flat on the floor however the body is turned.
    const Mat4 disc = Mat4::TRS(t.Position() + Vector3{0, SHADOW_LIFT, 0}, engine::Quaternion::Identity(),
                                {scale.x * 1.1f, 0.002f, scale.z * 1.1f});
    Add(Primitive::Cylinder, disc, SHADOW_COLOR.WithAlpha(SHADOW_COLOR.a * alpha), true);
    // A ring around the shadow: the player's own bright and wide, a team's in its colour.
    const GameObject& root = RootOf(body.Object());
    const bool player = root.Name() == PLAYER_NAME;
    const std::optional<Color> team = TeamColor(body.Object());
    if (!player && !team) return;
    const float size = player ? PLAYER_RING_SIZE : TEAM_RING_SIZE;
    // `team` is read only for non-players, and the return above guarantees that it is set for
    // them.
    const Color ring = player ? PLAYER_RING : team->WithAlpha(TEAM_RING_ALPHA);
    const Mat4 band = Mat4::TRS(t.Position() + Vector3{0, SHADOW_LIFT * 0.5f, 0}, engine::Quaternion::Identity(),
                                {scale.x * size, 0.001f, scale.z * size});
    Add(Primitive::Cylinder, band, ring.WithAlpha(ring.a * alpha), true);
  }

  // Scenery is drawn from its colliders when it has no renderer of its own: floors, walls, zones.
  void AddScenery(const engine::Collider& collider) {
    const GameObject& object = collider.Object();
    const int layer = object.Layer();
    const bool sceneryLayer = layer == content::Layers::DEFAULT || layer == content::Layers::GROUND ||
                              layer == content::Layers::ENVIRONMENT || layer == content::Layers::TRIGGER;
    // The layer test comes first, so colliders on other layers never cost a tree search.
    if (!sceneryLayer || TreeHasRenderer(object)) return;
    const engine::ColliderGeometry g = collider.WorldGeometry();
    const bool volume = collider.IsTrigger();
    // A trigger looks like a volume whatever its layer. Solid colliders go by layer: ground,
    // environment as wall, and the remaining two as blocks, set on the next line.
    Color color = volume ? VOLUME_COLOR : (layer == content::Layers::GROUND ? GROUND_COLOR : WALL_COLOR);
    if (!volume && layer != content::Layers::GROUND && layer != content::Layers::ENVIRONMENT) color = BLOCK_COLOR;
    const SurfacePattern pattern =
        volume ? SurfacePattern::Volume
               : (layer == content::Layers::GROUND ? SurfacePattern::Ground : SurfacePattern::Plain);
    const Mat4 pose = Mat4::TRS(g.center, g.rotation, Vector3::One());
    switch (g.shape) {
      case engine::ColliderShape::Box:
        // Half extents are doubled to full edges: (1, 0.5, 2) gives a scale of (2, 1, 4). The
        // sphere likewise scales by its diameter.
        Add(Primitive::Cube, pose * Mat4::Scale(g.halfExtents * 2), color, volume, pattern);
        break;
      case engine::ColliderShape::Sphere:
        Add(Primitive::Sphere, pose * Mat4::Scale(Vector3::One() * (2 * g.radius)), color, volume, pattern);
        break;
      case engine::ColliderShape::Capsule: {
        std::vector<ShapePart> parts;
        MeshShapes::AppendCapsule(parts, {}, g.radius, g.height, 0);
        for (const ShapePart& p : parts) Add(p.primitive, pose * p.local, color, volume, pattern);
        break;
      }
    }
  }

  // One renderer anywhere under the root suppresses the drawing of every collider in that tree.
  // The answer is cached per root, so a level with many colliders under one parent is searched
  // once.
  bool TreeHasRenderer(const GameObject& object) {
    const engine::Transform* top = &object.GetTransform();
    while (top->Parent()) top = top->Parent();
    const GameObject& root = top->Object();
    auto [it, added] = _rootHasRenderer.try_emplace(&root, false);
    if (added) {
      std::vector<engine::Renderer*> renderers;
      root.GetComponentsInChildren<engine::Renderer>(renderers, true);
      it->second = !renderers.empty();
    }
    return it->second;
  }

  void AddLine(const engine::LineRenderer& line) {
    // A single point makes no strip. This also keeps the average below from dividing by zero.
    if (line.PositionCount() < 2) return;
    LineItem item;
    const engine::Transform& t = line.GetTransform();
    // Points are stored in world space either way; local ones go through the line's transform.
    for (const Vector3& p : line.Positions()) item.points.push_back(line.UseWorldSpace() ? p : t.TransformPoint(p));
    item.width = line.Width();
    if (const engine::Material* m = line.SharedMaterial().get()) {
      item.color = m->GetColor();
      item.tiling = m->MainTextureScale();
      item.offset = m->MainTextureOffset();
      item.pattern = m->TextureName(engine::Material::MAIN_TEXTURE) == "arrow" ? LinePattern::Arrow : LinePattern::Beam;
    } else {
      item.color = Color::White();
    }
    // The line sorts by the average of its points: two ends at depths 4 and 10 count as 7.
    Vector3 mid;
    for (const Vector3& p : item.points) mid += p;
    item.viewDepth = Depth(mid / static_cast<float>(item.points.size()));
    _frame.lines.push_back(std::move(item));
  }

  // The first matching word wins and case counts, so a name holding both "Flame" and "Burst" gets
  // the flame colours.
  static Color EffectColor(const std::string& name, int i) {
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("Confetti") || has("Fireworks") || has("Smile")) {
      static constexpr Color palette[5] = {
          {1, 0.3f, 0.3f}, {1, 0.85f, 0.2f}, {0.3f, 0.8f, 1}, {0.5f, 1, 0.4f}, {1, 0.5f, 0.9f}};
      return palette[i % 5];
    }
    if (has("Flame")) return i % 2 ? Color{1, 0.55f, 0.1f} : Color{1, 0.85f, 0.3f};
    if (has("Muzzle") || has("Flash")) return {1, 0.9f, 0.45f};
    if (has("Hit")) return {1, 0.35f, 0.2f};
    if (has("Burst")) return {0.4f, 0.9f, 1};
    return {1, 1, 1};
  }

  // A small burst of sparks spreading out and fading over the effect's duration.
  void AddEffect(const engine::ParticleEffect& effect) {
    if (!effect.IsActiveAndEnabled() || !effect.IsPlaying()) return;
    // The lower bound avoids dividing by zero for an effect without a duration.
    const float duration = std::max(effect.Duration(), 0.05f);
    const double age = _app.GetTime().GameTime() - effect.LastPlayTime();
    float progress = static_cast<float>(age / duration);
    // Keeps only the part within the current cycle: an age of 2.5 with a duration of 1 gives 0.5.
    if (effect.IsLooping()) progress -= std::floor(progress);
    progress = std::clamp(progress, 0.0f, 1.0f);
    const engine::Transform& t = effect.GetTransform();
    const Vector3 origin = t.Position();
    const float scale = std::max(0.2f, t.LossyScale().y);
    const std::string& name = effect.Object().Name();
    for (int i = 0; i < PARTICLES_PER_EFFECT; ++i) {
      // A fixed spread per particle index, staggered in time so a looping effect keeps flowing.
      const float a = static_cast<float>(i) * 2.399963f;  // golden angle
      // Since 7 and 10 share no factor, (i * 7) % 10 gives each of the ten particles its own step,
      // with upward shares from 0.3 to 0.93.
      const float up = 0.3f + 0.7f * static_cast<float>((i * 7) % 10) / 10.0f;
      // Looping particles spread over the whole cycle and wrap: index 5 at progress 0.7 reaches
      // 1.2 and restarts at 0.2. In a one-shot effect they lead by at most 0.27, so index 9
      // vanishes at about 0.73 while index 0 lasts to the end.
      float p = progress + static_cast<float>(i) / PARTICLES_PER_EFFECT * (effect.IsLooping() ? 1.0f : 0.3f);
      if (effect.IsLooping()) p -= std::floor(p);
      else if (p > 1) continue;
      const Vector3 direction = Vector3{std::cos(a), up, std::sin(a)}.Normalized();
      BillboardItem b;
      b.position = origin + direction * (p * 0.8f * scale);
      // Shrinks from 0.28 to 0.1 over the particle's life, times the effect's scale.
      b.size = (0.28f - 0.18f * p) * scale;
      b.color = EffectColor(name, i).WithAlpha(1 - p);
      _frame.billboards.push_back(b);
    }
  }

  engine::Application& _app;
  Vector3 _eye, _forward;
  FighterPoses* _poses;
  std::optional<float> _playerDepth;
  std::unordered_map<const engine::Animator*, FighterPose> _figurePoses;
  WorldFrame _frame;
  std::unordered_map<const GameObject*, bool> _rootHasRenderer;
};

}  // namespace

// A new Collector for each call means nothing is cached between frames except what `poses` itself
// keeps.
WorldFrame WorldCollector::Collect(engine::Application& app, const engine::Camera& camera, FighterPoses* poses) {
  return Collector(app, camera, poses).Run();
}

}  // namespace play
