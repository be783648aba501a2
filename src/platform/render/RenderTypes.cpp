#include "platform/render/RenderTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterSkin.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextLabel3D.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace bf {

// Position is the only link between a name and an enum value, so the order here must follow the
// enumerators. Like the other specialisations, it has to stand before the first use that would
// instantiate the general template, which means above the Field calls.
template <>
struct EnumNames<ShadowMode> {
  // Marks the enum as one that has names.
  static constexpr bool known = true;
  static constexpr const char* names[] = {"None", "Soft"};
};
// Same rule as for ShadowMode: a new shape needs its name at the matching position.
template <>
struct EnumNames<ParticleShape> {
  static constexpr bool known = true;
  static constexpr const char* names[] = {"Cone", "Sphere"};
};

// A burst is {"time": 0.0, "count": 30}.
template <>
struct FieldCodec<ParticleBurst> {
  // Starts from a default burst, so a missing key gives the default and not whatever v held
  // before. {"count": 30} sets count to 30 and leaves time at its default. Keys other than the two
  // are ignored.
  static void Read(const Json& j, ParticleBurst& v, LoadContext& c) {
    if (!j.is_object()) c.Fail("expected a burst {\"time\": seconds, \"count\": n}");
    v = ParticleBurst{};
    if (j.contains("time")) {
      // Push and Pop surround the nested read so that the context knows which key is being read.
      // They must stay paired, or later fields would be placed under the wrong key.
      c.Push("time");
      FieldCodec<float>::Read(j["time"], v.time, c);
      c.Pop();
    }
    if (j.contains("count")) {
      c.Push("count");
      FieldCodec<int>::Read(j["count"], v.count, c);
      c.Pop();
    }
  }
  // Writes both keys even when they hold defaults, so a later change of the defaults does not
  // alter bursts already saved.
  static Json Write(const ParticleBurst& v) { return Json{{"time", v.time}, {"count", v.count}}; }
};

namespace {

// What shows in place of a material, mesh or template that does not load: unmistakably magenta,
// so that the damage is seen, while the rest of the scene plays on.
std::shared_ptr<Material> MissingMaterial(const std::string& path) {
  auto m = std::make_shared<Material>();
  m->color = Color(1.0f, 0.0f, 1.0f, 1.0f);
  // The same hue at 0.35 as emission, so the magenta does not depend on the light alone.
  m->emission = Color(0.35f, 0.0f, 0.35f, 1.0f);
  m->SetResourcePath(path);
  return m;
}

// The callbacks get the path of the asset that did not load and return what is used instead. Those
// for Material, Mesh and Template carry the path over; the one for SkinModel returns null.
void RegisterStandIns() {
  TypeRegistry::SetStandIn<Material>([](const std::string& path) { return MissingMaterial(path); });
  TypeRegistry::SetStandIn<Mesh>([](const std::string& path) {
    auto mesh = std::make_shared<Mesh>();
    mesh->primitive = "cube";
    mesh->SetResourcePath(path);
    return mesh;
  });
  // An outfit without its body meshes keeps the figure's own.
  TypeRegistry::SetStandIn<SkinModel>([](const std::string&) { return std::shared_ptr<SkinModel>(); });
  // Builds a real object in the current world and wraps it in a Template. The return type is
  // spelled out because the lambda returns both nullptr and a Template pointer, from which none
  // could be deduced.
  TypeRegistry::SetStandIn<Template>([](const std::string& path) -> std::shared_ptr<Asset> {
    std::vector<SceneObject*> roots;
    std::string error;
    // One root object at half size with one MeshRenderer. The component is found by its registered
    // name, so "MeshRenderer" and "primitive" must agree with the registration further down.
    const Json doc = {{"objects", {{{"name", "Missing"},
                                     {"scale", {0.5, 0.5, 0.5}},
                                     {"components", {{{"type", "MeshRenderer"}, {"primitive", "cube"}}}}}}}};
    if (!BuildObjects(World::Current(), doc, "placeholder for " + path, nullptr, roots, error) || roots.size() != 1)
      return nullptr;
    // The document names no material, so the magenta is put on after the build.
    if (auto* r = roots[0]->GetComponent<MeshRenderer>()) r->sharedMaterial = MissingMaterial("");
    auto t = std::make_shared<Template>(roots[0]);
    t->SetResourcePath(path);
    return t;
  });
}

}  // namespace

// Each Field pairs a key with a member pointer, and the member's type decides how the value is
// read and written. The compiler catches a wrong member but not a misspelt key. A new member stays
// out of scene data until it gets a line here.
void RegisterRenderTypes() {
  RegisterStandIns();
  // A mesh can be described by the name of a primitive with params, or by its own vertices,
  // normals and triangles.
  TypeRegistry::RegisterAsset<Mesh>("Mesh")
      .Field("primitive", &Mesh::primitive)
      .Field("params", &Mesh::params)
      .Field("vertices", &Mesh::vertices)
      .Field("normals", &Mesh::normals)
      .Field("triangles", &Mesh::triangles);
  TypeRegistry::RegisterAsset<Material>("Material")
      .Field("color", &Material::color)
      .Field("emission", &Material::emission)
      .Field("smoothness", &Material::smoothness)
      .Field("transparent", &Material::transparent)
      .Field("receiveShadows", &Material::receiveShadows)
      .Field("unlit", &Material::unlit);
  TypeRegistry::RegisterAsset<SkinModel>("SkinModel")
      .Field("meshes", &SkinModel::meshes)
      .Field("primitives", &SkinModel::primitives);

  TypeRegistry::RegisterComponent<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("skyTopColor", &Camera::skyTopColor)
      .Field("skyBottomColor", &Camera::skyBottomColor);
  // The key "material" sets sharedMaterial. In all the other registrations here the key equals the
  // member's name.
  TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("primitive", &MeshRenderer::primitive)
      .Field("material", &MeshRenderer::sharedMaterial)
      .Field("castShadows", &MeshRenderer::castShadows);
  TypeRegistry::RegisterComponent<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);
  // Covers all the public settings; slot_ is left out because it is run-time state that OnEnable
  // and OnDisable look after. A new component starts from the initialisers in the header, such as
  // fogStart 40 and fogEnd 250.
  TypeRegistry::RegisterComponent<RenderSettings>("RenderSettings")
      .Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
      .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
      .Field("ambientIntensity", &RenderSettings::ambientIntensity)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("fogHeight", &RenderSettings::fogHeight)
      .Field("fogHeightDensity", &RenderSettings::fogHeightDensity)
      .Field("shadowDistance", &RenderSettings::shadowDistance)
      .Field("shadowMapSize", &RenderSettings::shadowMapSize)
      .Field("shadowRedrawFrames", &RenderSettings::shadowRedrawFrames);
  TypeRegistry::RegisterComponent<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
  // startColor and startColors are separate keys, and the colour over a particle's lifetime is
  // likewise split into a start and an end key. Entries of bursts have the form that the
  // ParticleBurst codec above reads.
  TypeRegistry::RegisterComponent<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("angularVelocity", &ParticleSystem::angularVelocity)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startColors", &ParticleSystem::startColors)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
      .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
      .Field("roundParticles", &ParticleSystem::roundParticles)
      .Field("material", &ParticleSystem::material)
      .Field("seed", &ParticleSystem::seed);
  TypeRegistry::RegisterComponent<CharacterSkin>("CharacterSkin")
      .Field("parts", &CharacterSkin::parts)
      .Field("model", &CharacterSkin::model)
      .Field("material", &CharacterSkin::material);
  TypeRegistry::RegisterComponent<TextLabel3D>("TextLabel3D")
      .Field("text", &TextLabel3D::text)
      .Field("fontName", &TextLabel3D::fontName)
      .Field("boldFontName", &TextLabel3D::boldFontName)
      .Field("sprites", &TextLabel3D::sprites)
      .Field("characterSize", &TextLabel3D::characterSize)
      .Field("color", &TextLabel3D::color)
      .Field("alignment", &TextLabel3D::alignment)
      .Field("verticalAlignment", &TextLabel3D::verticalAlignment)
      .Field("shadow", &TextLabel3D::shadow)
      .Field("shadowColor", &TextLabel3D::shadowColor)
      .Field("shadowOffset", &TextLabel3D::shadowOffset)
      .Field("shadowDepth", &TextLabel3D::shadowDepth)
      .Field("pixelsPerUnit", &TextLabel3D::pixelsPerUnit);
}

}  // namespace bf
