#include <map>

#include "AssetFixture.h"
#include "level/MetterCount.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel3D.h"

using namespace bf;
using namespace assets_test;

namespace {

class EndObjectTest : public AssetFixture {
 protected:
  SceneObject* end = nullptr;
  void SetUp() override {
    AssetFixture::SetUp();
    end = Spawn("Templates/EndDistance");
    ASSERT_NE(end, nullptr);
  }
  // World-space box of a box collider (the end object is not rotated).
  static void Bounds(BoxCollider* b, Vec3& lo, Vec3& hi) {
    const Transform& t = b->GetTransform();
    const Vec3 c = t.TransformPoint(b->center);
    const Vec3 half = b->size * t.LossyScale() * 0.5f;
    lo = c - half;
    hi = c + half;
  }
  std::map<std::string, BoxCollider*> Triggers() const {
    std::map<std::string, BoxCollider*> out;
    for (BoxCollider* b : end->GetComponentsInChildren<BoxCollider>(true))
      if (b->isTrigger) out[b->Owner()->Tag()] = b;
    return out;
  }
};

TEST_F(EndObjectTest, WallAtChildZeroIsMadeOfKinematicPieces) {
  SceneObject* wall = end->GetChild(0);
  ASSERT_NE(wall, nullptr);
  auto pieces = wall->GetComponentsInChildren<Rigidbody>(true);
  ASSERT_GE(pieces.size(), 8u);
  for (Rigidbody* rb : pieces) EXPECT_TRUE(rb->isKinematic) << rb->Owner()->Name();
  // Only the wall holds bodies: breaking it must not drop anything else.
  EXPECT_EQ(end->GetComponentsInChildren<Rigidbody>(true).size(), pieces.size());
}

TEST_F(EndObjectTest, MetreTilesAtChildFiveRunAlongTheFlight) {
  SceneObject* row = end->GetChild(5);
  ASSERT_NE(row, nullptr);
  ASSERT_GE(row->Children().size(), 10u);
  float lastX = -1e9f;
  for (SceneObject* tile : row->Children()) {
    SCOPED_TRACE(tile->Name());
    auto* mc = tile->GetComponent<MetterCount>();
    ASSERT_NE(mc, nullptr);
    EXPECT_FALSE(mc->countDynamically);
    ASSERT_GE(tile->Children().size(), 3u);
    EXPECT_NE(tile->GetChild(0)->GetComponent<TextLabel3D>(), nullptr);
    EXPECT_NE(tile->GetChild(1)->GetComponent<TextLabel3D>(), nullptr);
    EXPECT_NE(tile->GetChild(2)->GetComponent<MeshRenderer>(), nullptr);
    const float x = tile->GetTransform().Position().x;
    EXPECT_GT(x, lastX);
    lastX = x;
  }
}

TEST_F(EndObjectTest, TriggersLeadFromTheWallIntoTheRunAndCatchTheFall) {
  auto triggers = Triggers();
  for (const char* tag : {"EndDistanceStart", "EndDistanceStart2", "end", "end2", "end3"})
    ASSERT_TRUE(triggers.count(tag)) << tag;
  Vec3 lo, hi;
  // The wall breaks before the figure reaches it; the run starts behind the wall; both reach
  // above any height the figure flies at, so it cannot pass over them.
  Bounds(triggers["EndDistanceStart"], lo, hi);
  float wallMin = 1e9f;
  for (Rigidbody* rb : end->GetChild(0)->GetComponentsInChildren<Rigidbody>(true))
    wallMin = std::min(wallMin, rb->GetTransform().Position().x - 0.6f);
  EXPECT_LT(hi.x, wallMin);
  EXPECT_GT(hi.y, 30.0f);
  Vec3 lo2, hi2;
  Bounds(triggers["EndDistanceStart2"], lo2, hi2);
  EXPECT_GT(lo2.x, wallMin);
  EXPECT_GT(hi2.y, 30.0f);

  // Every tile lies over an end trigger, just above solid ground, so a falling figure that passed
  // a tile lands inside one.
  for (SceneObject* tile : end->GetChild(5)->Children()) {
    const Vec3 p = tile->GetTransform().Position() + Vec3(0, 0.5f, 0);
    int inside = 0;
    for (const char* tag : {"end", "end2", "end3"}) {
      Bounds(triggers[tag], lo, hi);
      if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && lo.y <= 0.0f) ++inside;
    }
    EXPECT_EQ(inside, 1) << tile->Name();
  }
  bool ground = false;
  for (BoxCollider* b : end->GetComponentsInChildren<BoxCollider>(true)) {
    if (b->isTrigger || b->Owner()->GetComponent<Rigidbody>()) continue;
    Bounds(b, lo, hi);
    const float lastX = end->GetChild(5)->Children().back()->GetTransform().Position().x;
    if (std::abs(hi.y) < 0.05f && lo.x <= 0.0f && hi.x >= lastX + 20.0f) ground = true;
  }
  EXPECT_TRUE(ground);
}

}  // namespace
