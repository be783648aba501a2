/*
 * Gives each test a fresh World, helpers that place boxes, spheres and a ground in it, and helpers
 * that advance it in steps of 0.02 s. SetUp must run before anything is built, as it registers the
 * physics types and fetches the PhysicsSystem of that world. The Physics switches are static and
 * outlive a test, so SetUp puts them back to known values.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"

namespace bf::test {

// Counts the physics events an object receives.
struct EventLog : Component {
  int collisionEnter = 0, collisionExit = 0, triggerEnter = 0, triggerExit = 0;
  std::vector<std::string> others;  // "enter:Name", "exit:Name", "trigger-enter:Name", ...
  Collision lastEnter;
  void OnCollisionEnter(const Collision& c) override {
    collisionEnter++;
    // Copied so that a test can inspect the contact long after the callback has returned.
    lastEnter = c;
    others.push_back("enter:" + c.gameObject->Name());
  }
  void OnCollisionExit(const Collision& c) override {
    collisionExit++;
    others.push_back("exit:" + c.gameObject->Name());
  }
  void OnTriggerEnter(Collider* c) override {
    triggerEnter++;
    others.push_back("trigger-enter:" + c->Owner()->Name());
  }
  void OnTriggerExit(Collider* c) override {
    triggerExit++;
    others.push_back("trigger-exit:" + c->Owner()->Name());
  }
};

// A fresh world stepped one 0.02 s physics step per frame.
class PhysicsFixture : public ::testing::Test {
 protected:
  World world;
  PhysicsSystem* physics = nullptr;

  void SetUp() override {
    RegisterPhysicsTypes();
    Physics::autoSyncTransforms = false;
    Physics::queriesHitTriggers = true;
    physics = &PhysicsSystem::Of(world);
  }
  void TearDown() override { Physics::autoSyncTransforms = false; }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.Step(0.02);
  }
  // Adding 0.5 before the cast rounds to the nearest step: 0.5 s gives 25 steps even if the float
  // division lands just below 25.
  void SimulateFor(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  SceneObject* MakeBox(const std::string& name, const Vec3& pos, const Vec3& size, float mass, int layer = 0) {
    SceneObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition(pos);
    // A mass of 0 means no Rigidbody at all, which leaves the collider static.
    if (mass > 0.0f) o->AddComponent<Rigidbody>()->mass = mass;
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  SceneObject* MakeSphere(const std::string& name, const Vec3& pos, float radius, float mass, int layer = 0) {
    SceneObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->GetTransform().SetPosition(pos);
    if (mass > 0.0f) o->AddComponent<Rigidbody>()->mass = mass;
    o->AddComponent<SphereCollider>()->radius = radius;
    return o;
  }
  // Centred at -0.5 with height 1, so the surface is at y = 0 and reaches 20 m from the origin
  // along x and z.
  SceneObject* MakeGround(int layer = 0) { return MakeBox("Ground", {0, -0.5f, 0}, {40, 1, 40}, 0.0f, layer); }
};

}  // namespace bf::test
