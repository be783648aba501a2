/*
 * Checks the triangles that UiImage components put into a canvas draw list: how much they cover,
 * where they lie, which part of the sprite they sample and what alpha they carry. The tests set
 * fields on a component, call BuildDrawList and inspect the result, so a field change shows only
 * after another build. Two helpers reduce a list to its covered area and its bounding box, which
 * lets the fill cases avoid depending on how a shape is split into triangles. Component sizes are
 * in canvas units and the list is in pixels, at half a pixel per unit.
 */
#include <algorithm>

#include "CanvasFixture.h"
#include "platform/canvas/Sprites.h"

namespace bf {
namespace {

// Area covered by the triangles of the draw list, in square pixels.
float Area(const DrawList2D& dl) {
  // The absolute value is taken per triangle, so winding does not matter, but overlapping
  // triangles count twice. A fill that draws a region two times therefore gives too large an area.
  float a = 0;
  for (size_t i = 0; i + 2 < dl.indices.size(); i += 3) {
    Vec2 p0 = dl.vertices[dl.indices[i]].pos, p1 = dl.vertices[dl.indices[i + 1]].pos,
         p2 = dl.vertices[dl.indices[i + 2]].pos;
    a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
  }
  return a;
}

UiRect Bounds(const DrawList2D& dl) {
  // The box starts inside out so that the first vertex sets both corners. With no vertices it
  // stays inverted and the width is negative, so callers should ask only for lists that have
  // geometry.
  Vec2 lo(1e9f), hi(-1e9f);
  for (auto& v : dl.vertices) {
    lo = glm::min(lo, v.pos);
    hi = glm::max(hi, v.pos);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

using FillTest = CanvasFixture;

// A 400x400-unit image = 200x200 pixels at (170, 380).
TEST_F(FillTest, FilledImagesCoverTheirFraction) {
  SceneObject* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("Gauge", canvas, {400, 400})->GetComponent<UiImage>();
  image->imageType = ImageType::Filled;
  // One fill setup and its expected result. Radial origin 0 starts at the bottom: half a clockwise
  // sweep fills the left half, x 170 to 270, and counter-clockwise fills the right half from x
  // 270.
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;     // fraction of the full square
    UiRect bounds;  // expected pixels; width 0 = not checked
  } cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {170, 380, 50, 200}},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {320, 380, 50, 200}},
      {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {170, 480, 200, 100}},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.3f, 0.3f, {170, 380, 200, 60}},
      {"radial half", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {170, 380, 100, 200}},
      {"radial half counter-clockwise", FillMethod::Radial360, 0, false, 0.5f, 0.5f, {270, 380, 100, 200}},
      {"radial eighth", FillMethod::Radial360, 0, true, 0.125f, 0.125f, {}},
      {"radial full", FillMethod::Radial360, 2, true, 1.0f, 1.0f, {170, 380, 200, 200}},
      {"corner quarter sweep half", FillMethod::Radial90, 0, true, 0.5f, 0.5f, {}},
      {"half disc sweep", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {170, 380, 100, 200}},
      {"empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same image serves all the cases, so each one has to set all four fill fields or it would
    // inherit values from the case before. For the first case, 0.25 of 200 pixels gives a strip 50
    // wide.
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    const DrawList2D& dl = Canvases().BuildDrawList();
    EXPECT_NEAR(Area(dl), c.area * 200 * 200, 1.0f);
    if (c.bounds.width > 0) {
      UiRect b = Bounds(dl);
      ExpectRectNear(b, c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height, 1e-2f);
    }
    if (c.amount == 0) {
      // An area of zero would also pass with collapsed triangles, so the empty fill must emit no
      // vertices at all.
      EXPECT_TRUE(dl.vertices.empty());
    }
  }
}

TEST_F(FillTest, FillTexturesFollowTheGeometry) {
  SceneObject* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("Bar", canvas, {400, 400})->GetComponent<UiImage>();
  image->sprite = Sprites::Circle();
  image->imageType = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  image->fillAmount = 0.25f;
  const DrawList2D& dl = Canvases().BuildDrawList();
  ASSERT_EQ(dl.batches.size(), 1u);
  EXPECT_EQ(dl.batches[0].image, image->sprite->image);
  float uMax = 0;
  for (auto& v : dl.vertices) uMax = std::max(uMax, v.uv.x);
  // A quarter fill must stop at u = 0.25. If the whole sprite were squeezed into the strip, the
  // largest u would be 1.
  EXPECT_NEAR(uMax, 0.25f, 1e-5f) << "the picture is cut, not squeezed";
}

TEST_F(FillTest, SlicedImagesKeepTheirCorners) {
  SceneObject* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("Panel", canvas, {800, 200})->GetComponent<UiImage>();
  image->sprite = Sprites::RoundedRect();
  image->imageType = ImageType::Sliced;
  const DrawList2D& dl = Canvases().BuildDrawList();
  // Nine patches with two triangles each, so six indices per patch.
  EXPECT_EQ(dl.indices.size(), 9u * 6u);
  // The first quad is the bottom-left corner: border 24 units = 12 pixels, the sprite's corner.
  Vec2 lo = dl.vertices[0].pos, hi = dl.vertices[2].pos;
  EXPECT_NEAR(hi.x - lo.x, 12.0f, 1e-3f);
  // Pixel y grows downwards, so the bottom vertex has the larger y and the subtraction is reversed
  // compared with x.
  EXPECT_NEAR(lo.y - hi.y, 12.0f, 1e-3f);
  EXPECT_NEAR(dl.vertices[2].uv.x, 24.0f / 64.0f, 1e-5f);
  EXPECT_NEAR(Area(dl), 400.0f * 100.0f, 1.0f);
}

TEST_F(FillTest, GroupAlphaMultipliesAndInvisibleGraphicsAreSkipped) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* outer = MakeRect("Outer", canvas, {400, 400});
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject* inner = MakeRect("Inner", outer, {400, 400});
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* image = MakeImage("Image", inner, {100, 100})->GetComponent<UiImage>();
  image->color = Color(1, 1, 1, 0.8f);
  const DrawList2D& dl = Canvases().BuildDrawList();
  ASSERT_FALSE(dl.vertices.empty());
  // The alphas multiply down the tree: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_NEAR(dl.vertices[0].color.a, 0.2f, 1e-5f);
  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  // Ignoring the parents drops only the outer factor, leaving 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(Canvases().BuildDrawList().vertices[0].color.a, 0.4f, 1e-5f);
  outer->GetComponent<CanvasGroup>()->alpha = 0.0f;
  // The inner group has to listen to its parents again, or the outer zero would not reach the
  // image.
  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = false;
  EXPECT_TRUE(Canvases().BuildDrawList().vertices.empty());
}

}  // namespace
}  // namespace bf
