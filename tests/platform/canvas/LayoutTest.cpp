/*
 * Checks where rectangles end up, from anchors and pivots through canvas scaling to vertical
 * stacking and the draw order of canvases. Most tests build a small tree under one canvas and
 * compare ScreenRect, in pixels with y down, or LocalRect, in canvas units with y up. At the
 * fixture's 540x960 screen one unit is half a pixel, which is where the factor between inputs and
 * expected values comes from. Stacked children get their rectangles only once a layout pass has
 * run, either by a direct call or within a frame step.
 */
#include <cmath>

#include "CanvasFixture.h"
#include "platform/canvas/VerticalLayoutGroup.h"

namespace bf {
namespace {

using LayoutTest = CanvasFixture;

// Anchors and pivot are fractions with y up, while pos and size are canvas units. Where the
// anchors differ on an axis, size is added to the span between them, so a negative size makes a
// margin.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  UiRect screen;  // expected pixels, top-left origin
};

// The canvas is 1080x1920 units drawn at 0.5 pixels per unit.
TEST_F(LayoutTest, AnchorPivotAndSizeGiveTheScreenRect) {
  // Take "stretched with margins": 1080 - 40 = 1040 units gives 520 pixels, and the 20 units left
  // over on each side give x = 10. For "top-left corner", 20 units right and 30 down become pixel
  // (10, 15).
  const AnchorCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {10, 15, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {10, 20, 520, 920}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 200}, {0, 810, 540, 100}},
      {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {485, 905, 50, 50}},
      {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {270, 430, 50, 50}},
      {"right column", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {300, -200}, {390, 50, 150, 860}},
  };
  SceneObject* canvas = MakeCanvas("Canvas");
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = MakeRect(c.name, canvas, c.size, c.pos, c.anchorMin, c.anchorMax, c.pivot);
    ExpectRectNear(o->GetComponent<RectTransform>()->ScreenRect(), c.screen.x, c.screen.y, c.screen.width,
                   c.screen.height);
  }
}

TEST_F(LayoutTest, ChildrenLayInsideTheirParentAndFollowItsTransform) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* panel = MakeRect("Panel", canvas, {400, 400}, {100, 0});
  SceneObject* inner = MakeRect("Inner", panel, {-100, -100}, {0, 0}, {0, 0}, {1, 1});
  auto* rt = inner->GetComponent<RectTransform>();
  // The panel is centred at unit (640, 960) and spans x 440 to 840. Taking 100 off its size leaves
  // 490 to 790 for the child, which is pixel 245 and a width of 150.
  ExpectRectNear(rt->ScreenRect(), 245, 405, 150, 150);
  EXPECT_NEAR(rt->Size().x, 300, 1e-3f);

  // Scale and rotation act about the pivot and carry to the children.
  panel->GetTransform().SetLocalScale({2, 2, 1});
  // Doubling about the panel's pivot at pixel (320, 480) turns the 150-pixel child into 300,
  // starting at 320 - 150 = 170 and 480 - 150 = 330.
  ExpectRectNear(rt->ScreenRect(), 170, 330, 300, 300);
  panel->GetTransform().SetLocalScale({1, 1, 1});
  SceneObject* bar = MakeRect("Bar", canvas, {200, 100});
  bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
  // A quarter turn swaps the sides: 100x50 pixels become 50x100 around the same centre (270, 480).
  ExpectRectNear(bar->GetComponent<RectTransform>()->ScreenRect(), 245, 430, 50, 100);
  // The Transform's local position moves the element from its anchored place (slide tweens).
  bar->GetTransform().SetLocalPosition({100, -40, 0});
  // From the centre, 100 units right adds 50 pixels to x, and 40 units down adds 20 to y because
  // screen y points the other way.
  EXPECT_NEAR(bar->GetComponent<RectTransform>()->ScreenPivot().x, 320, 1e-3f);
  EXPECT_NEAR(bar->GetComponent<RectTransform>()->ScreenPivot().y, 500, 1e-3f);
}

TEST_F(LayoutTest, ScalerMatchesWidthOrHeightGeometrically) {
  CanvasScaler s;
  // With match 0 the scale is the width ratio, with 1 the height ratio, and in between the two
  // blend as powers. A 1080x1080 screen has ratios 1 and 0.5625, so the middle is sqrt(0.5625) =
  // 0.75, where a plain average would give 0.78125.
  struct Case {
    Vec2 screen;
    float match, scale;
  } cases[] = {
      {{540, 960}, 0.0f, 0.5f},   {{540, 960}, 1.0f, 0.5f},  {{1080, 1080}, 0.0f, 1.0f},
      {{1080, 1080}, 1.0f, 0.5625f}, {{1080, 1080}, 0.5f, 0.75f}, {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
  };
  for (auto& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  s.uiScaleMode = ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(s.ScaleFor({540, 960}), 2.0f);

  // A landscape window keeps the canvas as tall as the reference with match 1.
  Screen::SetSize(1920, 1080);
  SceneObject* canvas = MakeCanvas("Canvas");
  canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
  // The scale is 1080 / 1920 = 0.5625, and 1080 pixels divided by that is 1920 units.
  EXPECT_NEAR(canvas->GetComponent<Canvas>()->Size().y, 1920, 1e-2f);
  // The screen size is shared static state, so it is put back for whatever runs next.
  Screen::SetSize(540, 960);
}

TEST_F(LayoutTest, AnchorPresetsSetTheirAnchorsAndBottomStretchOnlyMoves) {
  SceneObject* canvas = MakeCanvas("Canvas");
  auto* rt = MakeRect("R", canvas, {10, 10})->GetComponent<RectTransform>();
  struct Case {
    AnchorPresets p;
    Vec2 mn, mx;
  } cases[] = {
      {AnchorPresets::TopLeft, {0, 1}, {0, 1}},          {AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
      {AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}}, {AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
      {AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},     {AnchorPresets::StretchAll, {0, 0}, {1, 1}},
  };
  // One rectangle is reused, so each preset must overwrite the anchors left by the one before.
  for (auto& c : cases) {
    RectTransform::SetAnchor(rt, c.p, 7, -3);
    EXPECT_EQ(rt->anchorMin, c.mn) << static_cast<int>(c.p);
    EXPECT_EQ(rt->anchorMax, c.mx) << static_cast<int>(c.p);
    EXPECT_EQ(rt->anchoredPosition, Vec2(7, -3));
  }
  // This preset leaves the anchors alone, so the values expected below are those of StretchAll,
  // the last row of the table. Reordering the rows would break these checks.
  RectTransform::SetAnchor(rt, AnchorPresets::BottomStretch, 40, 50);
  EXPECT_EQ(rt->anchorMin, Vec2(0, 0));
  EXPECT_EQ(rt->anchorMax, Vec2(1, 1));
  EXPECT_EQ(rt->anchoredPosition, Vec2(40, 50));
  RectTransform::SetAnchor(nullptr, AnchorPresets::TopLeft, 1, 1);  // no rectangle: nothing happens
}

TEST_F(LayoutTest, VerticalLayoutStacksActiveChildrenFromTheTop) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* list = MakeRect("List", canvas, {600, 1000});
  auto* layout = list->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: children start 10 units in, lose 10 + 30 = 40 of width,
  // and the first one sits 20 below the top.
  layout->padding = RectOffset{10, 30, 20, 0};
  layout->spacing = 5;
  SceneObject* a = MakeRect("A", list, {50, 100});
  SceneObject* hidden = MakeRect("Hidden", list, {50, 70});
  hidden->SetActive(false);
  SceneObject* b = MakeRect("B", list, {50, 50});
  SceneObject* c = MakeRect("C", list, {50, 100});
  layout->SetLayoutNow();
  // List spans x 240..840, top at 1460 (canvas units, y up).
  struct Expect {
    SceneObject* o;
    float top, height;
  } rows[] = {{a, 20, 100}, {b, 125, 50}, {c, 180, 100}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.o->Name());
    UiRect lr = r.o->GetComponent<RectTransform>()->LocalRect();
    EXPECT_NEAR(lr.x, 240 + 10, 1e-3f);
    EXPECT_NEAR(lr.width, 600 - 40, 1e-3f) << "controlled and expanded width";
    EXPECT_NEAR(lr.y + lr.height, 1460 - r.top, 1e-3f);
    EXPECT_NEAR(lr.height, r.height, 1e-3f);
  }

  // Centred children that keep their own width; the frame's own layout pass applies it.
  layout->childForceExpandWidth = false;
  layout->childAlignment = TextAnchor::UpperCenter;
  SceneObject* d = MakeRect("D", list, {200, 40});
  Step();
  UiRect ld = d->GetComponent<RectTransform>()->LocalRect();
  EXPECT_NEAR(ld.width, 200, 1e-3f);
  // The padding leaves 560 units, so a 200-unit child has 180 on either side and starts at 250 +
  // 180 = 430.
  EXPECT_NEAR(ld.x, 240 + 10 + (560 - 200) * 0.5f, 1e-3f);
  EXPECT_NEAR(ld.y + ld.height, 1460 - (180 + 100 + 5), 1e-3f);
}

TEST_F(LayoutTest, SortingOrderDecidesCanvasDrawOrder) {
  SceneObject* a = MakeCanvas("A", 5);
  SceneObject* b = MakeCanvas("B", -1);
  SceneObject* c = MakeCanvas("C", 5);
  auto order = Canvases().SortedCanvases();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0]->Owner(), b);
  EXPECT_EQ(order[1]->Owner(), a) << "ties keep the order they were enabled";
  EXPECT_EQ(order[2]->Owner(), c);
  // An inactive canvas drops out of the list instead of being sorted and skipped later.
  c->SetActive(false);
  EXPECT_EQ(Canvases().SortedCanvases().size(), 2u);
}

}  // namespace
}  // namespace bf
