#include "app/play/render/world_collector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "app/play/render/mesh_shapes.h"
#include "content/layers.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"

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
constexpr float SHADOW_LIFT = 0.02f;

class Collector {
 public:
  Collector(engine::Application& app, const engine::Camera& camera)
      : _app(app), _eye(camera.GetTransform().Position()), _forward(camera.GetTransform().Forward()) {}

  WorldFrame Run() {
    for (engine::Scene* scene : {&_app.PersistentScene(), &_app.ActiveScene()})
      for (const auto& object : scene->Objects())
        if (object->ActiveInHierarchy()) Visit(*object);
    std::stable_sort(_frame.transparent.begin(), _frame.transparent.end(),
                     [](const SolidItem& a, const SolidItem& b) { return a.viewDepth > b.viewDepth; });
    std::stable_sort(_frame.lines.begin(), _frame.lines.end(),
                     [](const LineItem& a, const LineItem& b) { return a.viewDepth > b.viewDepth; });
    return std::move(_frame);
  }

 private:
  float Depth(Vector3 p) const { return Vector3::Dot(p - _eye, _forward); }

  void Add(Primitive primitive, const Mat4& model, Color color, bool transparent,
           SurfacePattern pattern = SurfacePattern::Plain) {
    SolidItem item{primitive, model, color, pattern, Depth(model.TransformPoint({}))};
    (transparent ? _frame.transparent : _frame.opaque).push_back(item);
  }

  static Mat4 WorldMatrix(const GameObject& object) {
    const engine::Transform& t = object.GetTransform();
    return Mat4::TRS(t.Position(), t.Rotation(), t.LossyScale());
  }

  void AddShapes(const engine::Renderer& renderer, const std::vector<ShapePart>& parts) {
    const auto& materials = renderer.SharedMaterials();
    const Mat4 world = WorldMatrix(renderer.Object());
    for (const ShapePart& part : parts) {
      const engine::Material* material = nullptr;
      if (!materials.empty())
        material = materials[std::min(static_cast<size_t>(part.materialSlot), materials.size() - 1)].get();
      Color color = material ? material->GetColor() : Color{0.8f, 0.8f, 0.8f};
      const bool transparent = material && material->IsTransparent();
      if (part.fixedColor) color = part.fixedColor->WithAlpha(color.a);
      Add(part.primitive, world * part.local, color, transparent);
    }
  }

  void Visit(const GameObject& object) {
    for (const auto& component : object.Components()) {
      if (!component->IsEnabled()) continue;
      const engine::Component* c = component.get();
      if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c)) AddShapes(*mesh, MeshShapes::Static(mesh->Mesh()));
      else if (const auto* skinned = dynamic_cast<const engine::SkinnedMeshRenderer*>(c)) {
        AddShapes(*skinned, MeshShapes::Skinned(skinned->Mesh()));
        if (skinned->Mesh() == "capsule") AddShadow(*skinned);
      }
      else if (const auto* line = dynamic_cast<const engine::LineRenderer*>(c)) AddLine(*line);
      else if (const auto* effect = dynamic_cast<const engine::ParticleEffect*>(c)) AddEffect(*effect);
      else if (const auto* collider = dynamic_cast<const engine::Collider*>(c)) AddScenery(*collider);
    }
  }

  // A soft dark disc under a fighter's feet grounds it on the floor.
  void AddShadow(const engine::Renderer& body) {
    const engine::Transform& t = body.GetTransform();
    const Vector3 scale = t.LossyScale();
    const float alpha = body.SharedMaterial() ? std::min(1.0f, body.SharedMaterial()->GetColor().a) : 1.0f;
    const Mat4 disc = Mat4::TRS(t.Position() + Vector3{0, SHADOW_LIFT, 0}, engine::Quaternion::Identity(),
                                {scale.x * 1.1f, 0.002f, scale.z * 1.1f});
    Add(Primitive::Cylinder, disc, SHADOW_COLOR.WithAlpha(SHADOW_COLOR.a * alpha), true);
  }

  // Scenery is drawn from its colliders when it has no renderer of its own: floors, walls, zones.
  void AddScenery(const engine::Collider& collider) {
    const GameObject& object = collider.Object();
    const int layer = object.Layer();
    const bool sceneryLayer = layer == content::Layers::DEFAULT || layer == content::Layers::GROUND ||
                              layer == content::Layers::ENVIRONMENT || layer == content::Layers::TRIGGER;
    if (!sceneryLayer || TreeHasRenderer(object)) return;
    const engine::ColliderGeometry g = collider.WorldGeometry();
    const bool volume = collider.IsTrigger();
    Color color = volume ? VOLUME_COLOR : (layer == content::Layers::GROUND ? GROUND_COLOR : WALL_COLOR);
    if (!volume && layer != content::Layers::GROUND && layer != content::Layers::ENVIRONMENT) color = BLOCK_COLOR;
    const SurfacePattern pattern =
        volume ? SurfacePattern::Volume : (layer == content::Layers::GROUND ? SurfacePattern::Ground : SurfacePattern::Plain);
    const Mat4 pose = Mat4::TRS(g.center, g.rotation, Vector3::One());
    switch (g.shape) {
      case engine::ColliderShape::Box: Add(Primitive::Cube, pose * Mat4::Scale(g.halfExtents * 2), color, volume, pattern); break;
      case engine::ColliderShape::Sphere: Add(Primitive::Sphere, pose * Mat4::Scale(Vector3::One() * (2 * g.radius)), color, volume, pattern); break;
      case engine::ColliderShape::Capsule: {
        std::vector<ShapePart> parts;
        MeshShapes::AppendCapsule(parts, {}, g.radius, g.height, 0);
        for (const ShapePart& p : parts) Add(p.primitive, pose * p.local, color, volume, pattern);
        break;
      }
    }
  }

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
    if (line.PositionCount() < 2) return;
    LineItem item;
    const engine::Transform& t = line.GetTransform();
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
    Vector3 mid;
    for (const Vector3& p : item.points) mid += p;
    item.viewDepth = Depth(mid / static_cast<float>(item.points.size()));
    _frame.lines.push_back(std::move(item));
  }

  static Color EffectColor(const std::string& name, int i) {
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("Confetti") || has("Fireworks") || has("Smile")) {
      static constexpr Color palette[5] = {{1, 0.3f, 0.3f}, {1, 0.85f, 0.2f}, {0.3f, 0.8f, 1}, {0.5f, 1, 0.4f}, {1, 0.5f, 0.9f}};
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
    const float duration = std::max(effect.Duration(), 0.05f);
    const double age = _app.GetTime().GameTime() - effect.LastPlayTime();
    float progress = static_cast<float>(age / duration);
    if (effect.IsLooping()) progress -= std::floor(progress);
    progress = std::clamp(progress, 0.0f, 1.0f);
    const engine::Transform& t = effect.GetTransform();
    const Vector3 origin = t.Position();
    const float scale = std::max(0.2f, t.LossyScale().y);
    const std::string& name = effect.Object().Name();
    for (int i = 0; i < PARTICLES_PER_EFFECT; ++i) {
      // A fixed spread per particle index, staggered in time so a looping effect keeps flowing.
      const float a = static_cast<float>(i) * 2.399963f;  // golden angle
      const float up = 0.3f + 0.7f * static_cast<float>((i * 7) % 10) / 10.0f;
      float p = progress + static_cast<float>(i) / PARTICLES_PER_EFFECT * (effect.IsLooping() ? 1.0f : 0.3f);
      if (effect.IsLooping()) p -= std::floor(p);
      else if (p > 1) continue;
      const Vector3 direction = Vector3{std::cos(a), up, std::sin(a)}.Normalized();
      BillboardItem b;
      b.position = origin + direction * (p * 0.8f * scale);
      b.size = (0.28f - 0.18f * p) * scale;
      b.color = EffectColor(name, i).WithAlpha(1 - p);
      _frame.billboards.push_back(b);
    }
  }

  engine::Application& _app;
  Vector3 _eye, _forward;
  WorldFrame _frame;
  std::unordered_map<const GameObject*, bool> _rootHasRenderer;
};

}  // namespace

WorldFrame WorldCollector::Collect(engine::Application& app, const engine::Camera& camera) {
  return Collector(app, camera).Run();
}

}  // namespace play
