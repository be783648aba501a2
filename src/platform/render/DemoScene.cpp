/*
 * Builds a small scene in code that puts rendering features side by side: lit primitives, fog, a
 * line, particles and 3D text. The objects hang under one root, which is returned, so the caller
 * can handle the demo as a whole. Positions depend on one another, so moving one object can pull
 * apart pairs such as balloon and string or tile and label.
 */
#include "platform/render/DemoScene.h"

#include <memory>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextLabel3D.h"

namespace bf {

namespace {
// Makes a new material per call, so a later change to one object's material does not reach the
// others.
std::shared_ptr<Material> Mat(const Color& c, float smoothness = 0.3f) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->smoothness = smoothness;
  return m;
}
}  // namespace

SceneObject* BuildRenderDemoScene(World& world) {
  SceneObject* root = world.CreateObject("RenderDemo");

  SceneObject* camObj = world.CreateObject("Main Camera", root);
  // Camera::Main prefers a camera with this tag over one without it.
  camObj->SetTag("MainCamera");
  camObj->GetTransform().SetPosition(Vec3(0, 3.2f, -12));
  // Pitched 8 degrees down from height 3.2, the view axis has sunk to about 1.5 when it reaches z
  // = 0, 12 units on.
  camObj->GetTransform().SetEulerAngles(Vec3(8, 0, 0));
  Camera* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 50;

  SceneObject* sun = world.CreateObject("Sun", root);
  sun->GetTransform().SetEulerAngles(Vec3(50, -30, 0));
  sun->AddComponent<Light>();

  SceneObject* env = world.CreateObject("RenderSettings", root);
  RenderSettings* rs = env->AddComponent<RenderSettings>();
  rs->fog = true;
  // The shapes at z = 0 are about 12 units from the camera, before the fog begins.
  rs->fogStart = 15;
  rs->fogEnd = 90;

  auto solid = [&](const char* name, const char* primitive, Vec3 pos, Color c, Vec3 euler = Vec3(0),
                   Vec3 scale = Vec3(1)) {
    SceneObject* o = world.CreateObject(name, root);
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetEulerAngles(euler);
    o->GetTransform().SetLocalScale(scale);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->primitive = primitive;
    r->SetSharedMaterial(Mat(c));
    return o;
  };
  solid("Ground", "plane", Vec3(0, 0, 10), Color(0.45f, 0.75f, 0.42f, 1), Vec3(0), Vec3(8, 1, 5));
  solid("Box", "box", Vec3(-2.4f, 0.5f, 3), Color(0.95f, 0.3f, 0.25f, 1), Vec3(0, 25, 0));
  solid("Cone", "cone", Vec3(2.4f, 0.6f, 3), Color(0.95f, 0.55f, 0.2f, 1), Vec3(0), Vec3(1.2f));
  solid("Sphere", "sphere", Vec3(-2.0f, 0.6f, 0), Color(0.25f, 0.55f, 0.95f, 1), Vec3(0), Vec3(1.2f));
  solid("Capsule", "capsule", Vec3(0, 1.0f, 0.5f), Color(0.98f, 0.8f, 0.25f, 1));
  solid("Cylinder", "cylinder", Vec3(2.0f, 0.5f, 0), Color(0.6f, 0.4f, 0.9f, 1), Vec3(0), Vec3(1, 0.5f, 1));
  solid("Torus", "torus", Vec3(-1.4f, 3.6f, 1), Color(0.3f, 0.85f, 0.8f, 1), Vec3(70, 0, 0), Vec3(1.6f));
  SceneObject* balloon =
      solid("Balloon", "sphere", Vec3(1.8f, 4.4f, 0), Color(0.95f, 0.2f, 0.45f, 1), Vec3(0), Vec3(1, 1.2f, 1));
  balloon->GetComponent<MeshRenderer>()->GetMaterial().smoothness = 0.8f;
  solid("Tile", "roundedbox", Vec3(0, 0.3f, -2.2f), Color(0.96f, 0.96f, 0.92f, 1), Vec3(0), Vec3(2.6f, 0.6f, 0.6f));

  SceneObject* string = world.CreateObject("String", root);
  LineRenderer* line = string->AddComponent<LineRenderer>();
  // The first point meets the balloon's lower end: centre 4.4 less half of the 1.2 height is 3.8.
  line->positions = {Vec3(1.8f, 3.8f, 0), Vec3(1.6f, 2.8f, 0), Vec3(1.75f, 1.8f, 0), Vec3(1.9f, 1.0f, 0)};
  line->SetWidth(0.03f);
  line->SetColor(Color(0.95f, 0.95f, 0.95f, 1));

  SceneObject* sparkle = world.CreateObject("Sparkle", root);
  sparkle->GetTransform().SetPosition(Vec3(-2.4f, 1.1f, 3));
  // Turns the object's forward axis from +z to straight up.
  sparkle->GetTransform().SetEulerAngles(Vec3(-90, 0, 0));
  ParticleSystem* ps = sparkle->AddComponent<ParticleSystem>();
  ps->looping = true;
  ps->rateOverTime = 40;
  ps->startSpeed = Vec2(1.5f, 3.0f);
  ps->startSize = Vec2(0.1f, 0.25f);
  // At 40 per second, lifetimes of 0.8 to 1.4 s keep about 32 to 56 particles alive.
  ps->startLifetime = Vec2(0.8f, 1.4f);
  ps->gravityModifier = 0.3f;
  ps->startColors = {Color(1, 0.9f, 0.3f, 1), Color(1, 0.5f, 0.8f, 1), Color(0.5f, 0.9f, 1, 1)};
  // Alpha 0 at the end fades the particles out instead of cutting them off.
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  ps->sizeOverLifetime = Vec2(1.0f, 0.3f);

  SceneObject* label = world.CreateObject("MetreLabel", root);
  // Lies 0.02 nearer the camera than the tile's front face at -2.2 - 0.3 = -2.5, so the tile does
  // not cover the text.
  label->GetTransform().SetPosition(Vec3(0, 0.3f, -2.52f));
  TextLabel3D* text = label->AddComponent<TextLabel3D>();
  text->text = "100m";
  text->characterSize = 0.45f;
  text->color = Color(0.2f, 0.45f, 0.9f, 1);
  return root;
}

}  // namespace bf
