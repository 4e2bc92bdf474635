#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using engine::GameObject;
using engine::Vector3;

// Records the trigger reports its object receives, as "+name" (entered) and "-name" (left).
class TriggerRecorder : public engine::Component {
 public:
  explicit TriggerRecorder(std::vector<std::string>* log) : _log(log) {}

 protected:
  void TriggerEntered(engine::Collider& other) override {
    _log->push_back(Object().Name() + "+" + other.Object().Name());
  }
  void TriggerLeft(engine::Collider& other) override { _log->push_back(Object().Name() + "-" + other.Object().Name()); }

 private:
  std::vector<std::string>* _log;
};

// An application with an empty active scene and helpers that place colliders in it.
class PhysicsFixture : public ::testing::Test {
 protected:
  engine::Scene& GetScene() { return app.ActiveScene(); }
  engine::PhysicsWorld& World() { return app.GetSystem<engine::PhysicsWorld>(); }

  GameObject& Object(const std::string& name, Vector3 position, int layer = 0) {
    GameObject& o = GetScene().CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    return o;
  }
  engine::BoxCollider& Box(const std::string& name, Vector3 center, Vector3 size, int layer = 0, bool trigger = false) {
    auto& box = Object(name, center, layer).AddComponent<engine::BoxCollider>(size);
    box.SetTrigger(trigger);
    return box;
  }
  engine::SphereCollider& Sphere(const std::string& name, Vector3 center, float radius, int layer = 0,
                                 bool trigger = false) {
    auto& sphere = Object(name, center, layer).AddComponent<engine::SphereCollider>(radius);
    sphere.SetTrigger(trigger);
    return sphere;
  }
  // A floor whose top is at y = 0.
  engine::BoxCollider& Floor(float size = 40.0f) { return Box("Floor", {0, -0.5f, 0}, {size, 1, size}); }
  // A mover of radius 0.5 and height 2 standing with its feet at `feet`.
  engine::CharacterMover& Mover(Vector3 feet, int layer = 0) {
    GameObject& o = Object("Mover", feet, layer);
    auto& mover = o.AddComponent<engine::CharacterMover>();
    mover.SetCenter({0, 1, 0});
    return mover;
  }
  // Frames of 1/60 s, as the simulator runs.
  void Frames(int count) { app.RunFrames(count); }

  engine::Application app;
};

}  // namespace physics_test
