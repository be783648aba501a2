#pragma once
// The balloon manager has an operation named TEST; keep gtest's short macro out of the way.
#define GTEST_DONT_DEFINE_TEST 1
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "CameraAim.h"
#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "boot/GameStatics.h"
#include "flight/Ballon.h"
#include "flight/BallonCollider.h"
#include "flight/BallonManager.h"
#include "flight/BodyPart.h"
#include "flight/DragRigidbody.h"
#include "flight/FakePlayer.h"
#include "flight/FlightCamera.h"
#include "flight/FlightCameraZoom.h"
#include "flight/FlightTypes.h"
#include "flight/FollowTransform.h"
#include "level/LevelManager.h"
#include "level/LevelTypes.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/Tweens.h"
#include "shop/CustomiseCharacter.h"
#include "shop/ShopTypes.h"
#include "ui/UiTypes.h"
#include "ui/Uimanager.h"

namespace flighttest {

inline constexpr int kFigureLayer = 8;
inline constexpr int kBalloonLayer = 9;
inline constexpr int kHazardLayer = 10;  // touches balloons only (so a figure survives a hazard test)

// World-space point of the camera's view, for aiming presses: the camera looks along +z from
// z = -30, so the flight plane z = 0 is 30 units ahead.
inline constexpr float kCameraZ = -30.0f;

// A headless world with physics, tweens, input, a main camera, the level and screen managers and
// a balloon manager holding figure templates built in code after the model contract.
class FlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-flight-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    bf::Application::SetPersistentDataPath(dataDir);
    bf::Log::SetEnabled(true);
    GameStatics::ResetAll();
    bf::Input::Reset();
    bf::RegisterPhysicsTypes();
    bf::RegisterRenderTypes();
    RegisterFlightTypes();
    RegisterAudioGameTypes();
    RegisterLevelTypes();
    RegisterUiTypes();
    RegisterShopTypes();
    bf::Random::InitState(7);
    bf::Screen::SetSize(800, 600);

    world = std::make_unique<bf::World>();
    world->AddSystem<bf::InputSystem>();
    physics = &bf::PhysicsSystem::Of(*world);
    bf::Tweens::System();
    physics->IgnoreLayerCollision(kFigureLayer, kBalloonLayer, true);
    physics->IgnoreLayerCollision(kFigureLayer, kHazardLayer, true);

    PlayerDataManager::playerData().CommonData.levelIndex = 1;  // past the opening tutorial

    cameraObj = MakeMainCamera(*world, bf::Vec3(0, 15, kCameraZ));
    cameraObj->AddComponent<FlightCamera>();

    level = world->CreateObject("LevelManager")->AddComponent<LevelManager>();
    level->StopAllSequences();  // no level build: the tests place what they need
    ui = world->CreateObject("Uimanager")->AddComponent<Uimanager>();
    ui->isInMenu = false;

    colors = {Mat(bf::Color(1, 0.2f, 0.25f, 1)), Mat(bf::Color(0.2f, 0.6f, 1, 1)), Mat(bf::Color(1, 0.8f, 0.1f, 1))};
    balloonTemplate = MakeBalloonTemplate();
    standardTemplate = MakeFigureTemplate(false);
    sdTemplate = MakeFigureTemplate(true);

    bf::SceneObject* bmObj = world->CreateObject("BallonManager");
    manager = bmObj->AddComponent<BallonManager>();
    manager->playerObj = standardTemplate;
    manager->playerSDObj = sdTemplate;
    manager->fakePlayerObj = standardTemplate;
    manager->listColor = colors;
    manager->distance = 1.0f;
    manager->speed = 0.1f;
    start = world->CreateObject("StartPosition");
    start->GetTransform().SetPosition(bf::Vec3(0, 6, 0));
    manager->startPosition = start;
    manager->SetPlayer();
  }

  void TearDown() override {
    world.reset();
    GameStatics::ResetAll();
    bf::Input::Reset();
    bf::Application::SetPersistentDataPath({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  static std::shared_ptr<bf::Material> Mat(const bf::Color& c) {
    auto m = std::make_shared<bf::Material>();
    m->color = c;
    return m;
  }

  // Frames of 1/50 s: one physics step each.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step(0.02);
  }
  void StepSeconds(float s) { Step(static_cast<int>(s / 0.02f + 0.5f)); }

  // Aims the pointer at a world point of the flight plane and presses.
  void TapAt(const bf::Vec3& worldPoint) {
    bf::Input::InjectPointerMove(bf::Input::kMousePointerId, ScreenPointOf(worldPoint));
    Step();
    manager->Tap();
  }
  // A press on empty sky, far from every balloon.
  void TapSky() { TapAt(bf::Vec3(-30.0f, 30.0f, 0.0f)); }

  static bf::SceneObject* Child(bf::SceneObject* o, std::initializer_list<int> path) {
    for (int i : path) o = o ? o->GetChild(i) : nullptr;
    return o;
  }
  // The balloon body (tappable child 0) of a balloon.
  static bf::SceneObject* BodyOf(Ballon* b) { return b->Owner()->GetChild(0); }
  static bool Deflating(Ballon* b) {
    for (auto& f : b->assetBallonFart)
      if (f && f->Owner()->Parent()->ActiveSelf()) return true;
    return false;
  }

  // Balloon: kinematic root with spring joint and string; child 0 the tappable body; child 1 the
  // burst mesh; children 2 and 3 the deflate variants (meshes under their shown/hidden parent).
  std::shared_ptr<bf::Template> MakeBalloonTemplate() {
    bf::SceneObject* root = world->CreatePrototype("Balloon");
    auto* rb = root->AddComponent<bf::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    root->AddComponent<bf::SpringJoint>();
    auto* line = root->AddComponent<bf::LineRenderer>();
    line->SetPositionCount(2);
    line->SetEnabled(false);

    bf::SceneObject* body = world->CreatePrototype("Body", root);
    body->SetLayer(kBalloonLayer);
    body->GetTransform().SetLocalPosition(bf::Vec3(0, 0.5f, 0));
    auto* bodyRb = body->AddComponent<bf::Rigidbody>();
    bodyRb->useGravity = false;
    bodyRb->mass = 0.05f;
    bodyRb->constraints = bf::ERigidbodyConstraints::FreezeRotation;
    body->AddComponent<bf::SphereCollider>()->radius = 0.5f;
    auto* bc = body->AddComponent<BallonCollider>();
    bf::SceneObject* intact = world->CreatePrototype("Intact", body);
    auto* intactMesh = intact->AddComponent<bf::MeshRenderer>();
    intactMesh->primitive = "sphere";

    bf::SceneObject* pop = world->CreatePrototype("Pop", root);
    pop->SetActive(false);
    auto* popMesh = pop->AddComponent<bf::MeshRenderer>();
    popMesh->primitive = "sphere";

    auto* ballon = root->AddComponent<Ballon>();
    ballon->collider = bc;
    ballon->assetBallon = intactMesh;
    ballon->assetBallonPop = popMesh;
    ballon->rigidAsset = bodyRb;
    for (int i = 0; i < 2; ++i) {
      bf::SceneObject* holder = world->CreatePrototype("Fart" + std::to_string(i), root);
      holder->SetActive(false);
      auto* m = world->CreatePrototype("Mesh", holder)->AddComponent<bf::MeshRenderer>();
      m->primitive = "sphere";
      ballon->assetBallonFart.emplace_back(m);
    }
    return std::make_shared<bf::Template>(root);
  }

  // A limb body under the hips, on the figure layer, held to the hips by a fixed joint.
  static bf::Rigidbody* Limb(bf::World& w, bf::SceneObject* parent, const std::string& name, const bf::Vec3& local,
                             bf::Rigidbody* hipsRb) {
    bf::SceneObject* o = w.CreatePrototype(name, parent);
    o->SetLayer(kFigureLayer);
    o->GetTransform().SetLocalPosition(local);
    auto* rb = o->AddComponent<bf::Rigidbody>();
    rb->mass = 0.5f;
    rb->drag = 0.5f;
    rb->constraints = bf::ERigidbodyConstraints::FreezePositionZ;
    o->AddComponent<bf::SphereCollider>()->radius = 0.2f;
    o->AddComponent<BodyPart>();
    o->AddComponent<bf::FixedJoint>()->connectedBody = hipsRb;
    return rb;
  }

  // A figure after the model contract: child 0 rig (0/0 carries the attachment component, the
  // bone root at child 5, or 1 on the alternative model, its child 0 the hips), child 1 the
  // position marker. The root also carries a FakePlayer, so the same model serves as a rival.
  std::shared_ptr<bf::Template> MakeFigureTemplate(bool alternative) {
    bf::World& w = *world;
    bf::SceneObject* root = w.CreatePrototype(alternative ? "FigureSD" : "Figure");
    root->AddComponent<FakePlayer>();
    bf::SceneObject* rig = w.CreatePrototype("Rig", root);
    bf::SceneObject* marker = w.CreatePrototype("Marker", root);
    marker->GetTransform().SetLocalPosition(bf::Vec3(0, 1, 0));
    bf::SceneObject* dragObj = w.CreatePrototype("Drag", rig);
    auto* drag = dragObj->AddComponent<DragRigidbody>();
    dragObj->AddComponent<CustomiseCharacter>();
    int boneRootIndex = alternative ? 1 : 5;
    while (rig->ChildCount() < boneRootIndex) w.CreatePrototype("node", rig);
    bf::SceneObject* boneRoot = w.CreatePrototype("Bones", rig);
    bf::SceneObject* hips = w.CreatePrototype("Hips", boneRoot);
    hips->SetLayer(kFigureLayer);
    auto* hipsRb = hips->AddComponent<bf::Rigidbody>();
    hipsRb->mass = 2.0f;
    hipsRb->drag = 0.5f;
    hipsRb->constraints = bf::ERigidbodyConstraints::FreezePositionZ;
    hips->AddComponent<bf::BoxCollider>()->size = bf::Vec3(0.6f, 0.4f, 0.3f);
    hips->AddComponent<BodyPart>();
    drag->dragger = balloonTemplate;
    drag->hips = hips;

    const std::vector<std::vector<int>> standard = {
        {6, 0, 0, 0, 1, 0, 0}, {6, 0, 0, 1, 1, 0, 0}, {6, 0, 0, 4, 0}, {7, 0, 0, 0}, {8, 0, 0, 0}};
    const std::vector<std::vector<int>> sd = {{2, 0, 1, 0}, {2, 0, 2, 0}, {2, 0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
    const std::vector<bf::Vec3> offsets = {{-0.6f, 0.6f, 0}, {0.6f, 0.6f, 0}, {0, 0.9f, 0}, {-0.2f, -0.8f, 0}, {0.2f, -0.8f, 0}};
    const auto& paths = alternative ? sd : standard;
    // Paths share prefixes; build every path's nodes, the limb at its end.
    for (size_t i = 0; i < paths.size(); ++i) BuildLimbPath(hips, paths[i], "Limb" + std::to_string(i + 1), offsets[i], hipsRb);
    return std::make_shared<bf::Template>(root);
  }

  void BuildLimbPath(bf::SceneObject* hips, const std::vector<int>& path, const std::string& name, const bf::Vec3& offset,
                     bf::Rigidbody* hipsRb) {
    bf::SceneObject* o = hips;
    for (size_t k = 0; k < path.size(); ++k) {
      int idx = path[k];
      bool last = k + 1 == path.size();
      while (o->ChildCount() <= idx) {
        bool isTarget = last && o->ChildCount() == idx;
        if (isTarget)
          Limb(*world, o, name, offset, hipsRb);
        else
          world->CreatePrototype("node", o);
      }
      o = o->GetChild(idx);
    }
  }

  std::filesystem::path dataDir;
  std::unique_ptr<bf::World> world;
  bf::PhysicsSystem* physics = nullptr;
  bf::SceneObject* cameraObj = nullptr;
  LevelManager* level = nullptr;
  Uimanager* ui = nullptr;
  BallonManager* manager = nullptr;
  bf::SceneObject* start = nullptr;
  std::vector<std::shared_ptr<bf::Material>> colors;
  std::shared_ptr<bf::Template> balloonTemplate, standardTemplate, sdTemplate;
};

}  // namespace flighttest
