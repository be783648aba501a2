/*
 * Checks how a label's string, sprite list and style fields turn into the quads of a TextLayout.
 * Each test sets fields on a label, calls Layout() and splits the result into glyph quads and
 * sprite quads, then looks at their number, image, colour or position. Layout() answers for the
 * fields as they stand at the call, so a test may change them and simply ask again. The last test
 * gets its labels from scene JSON instead and repeats the sprite checks on an instantiated copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas/Font.h"
#include "platform/canvas/Sprites.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextLabel3D.h"

namespace bf {
namespace {

// The result points into l.quads and copies nothing, so it is good only while that layout stays
// alive and unchanged. Take the pointers again after a label field changes and Layout() is called
// anew.
std::vector<const TextQuad*> Glyphs(const TextLayout& l) {
  std::vector<const TextQuad*> out;
  for (const TextQuad& q : l.quads)
    if (q.isGlyph) out.push_back(&q);
  return out;
}

std::vector<const TextQuad*> SpriteQuads(const TextLayout& l) {
  std::vector<const TextQuad*> out;
  for (const TextQuad& q : l.quads)
    if (!q.isGlyph) out.push_back(&q);
  return out;
}

class TextLabel3DTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests may use Font::Default()
  // without checking it again.
  void SetUp() override { ASSERT_NE(Font::Default(), nullptr) << "DejaVuSans.ttf must be installed"; }
  TextLabel3D label;
};

TEST_F(TextLabel3DTest, MetreTileTextIsTheNumberAndOneCoin) {
  // The spaces before and after the tag produce no quads, which is why exactly two glyphs are
  // expected.
  label.text = "25 <sprite index=0> ";
  label.characterSize = 1.1f;
  const TextLayout& l = label.Layout();
  auto glyphs = Glyphs(l);
  auto sprites = SpriteQuads(l);
  ASSERT_EQ(glyphs.size(), 2u) << "the digits only, nothing of the tag";
  ASSERT_EQ(sprites.size(), 1u);
  const TextQuad& coin = *sprites[0];
  EXPECT_EQ(coin.image, Sprites::Coin()->image) << "an empty sprite list means the generated coin";
  EXPECT_EQ(coin.uv, Sprites::Coin()->uv);
  EXPECT_EQ(coin.color, Color(1.0f)) << "tinted only by the label's colour, at draw time";
  for (const TextQuad* g : glyphs) {
    EXPECT_EQ(g->image, Font::Default()->Atlas());
    EXPECT_LT(g->max.x, coin.min.x) << "the coin follows the number";
  }
  // A square coin about a letter high, on the same line as the digits.
  Vec2 size = coin.max - coin.min;
  EXPECT_NEAR(size.x, size.y, 1e-3f);
  // The expected height is the characterSize set above, 1.1, give or take 0.05.
  EXPECT_NEAR(size.y, 1.1f, 0.05f);
  float digitsMid = (glyphs[0]->min.y + glyphs[0]->max.y) * 0.5f;
  EXPECT_GT(digitsMid, coin.min.y);
  EXPECT_LT(digitsMid, coin.max.y);
  EXPECT_EQ(l.lineCount, 1);
}

TEST_F(TextLabel3DTest, TagsOutsideTheSpriteSetOrUnknownShowAsText) {
  struct Case {
    const char* text;
    std::vector<std::string> sprites;
    size_t glyphs;
    size_t spriteQuads;
  };
  // A tag shown as text counts its characters without spaces: "<sprite index=1>" has 16
  // characters, one of them a space, so 15 glyphs. "<wave>hi</wave>" gives 6 + 2 + 7 = 15. In the
  // last row the tags are consumed and only 2, 5 and m remain.
  const Case cases[] = {
      {"<sprite index=1>", {}, 15, 0},                          // the default set holds only the coin
      {"<sprite=0>", {}, 0, 1},                                 // short form
      {"<wave>hi</wave>", {}, 15, 0},                           // unknown tags are text
      {"a <b c", {}, 4, 0},                                     // a lone '<'
      {"<sprite index=1><sprite index=0>", {"Generated/Star", "Generated/Ring"}, 0, 2},
      {"<sprite index=2>", {"Generated/Star", "Generated/Ring"}, 15, 0},
      {"<b>25</b> <color=#ff0000>m</color>", {}, 3, 0},
  };
  // One label serves every row, so the loop also shows that nothing of the previous text or sprite
  // list lingers in the next layout.
  for (const Case& c : cases) {
    label.text = c.text;
    label.sprites = c.sprites;
    const TextLayout& l = label.Layout();
    EXPECT_EQ(Glyphs(l).size(), c.glyphs) << c.text;
    EXPECT_EQ(SpriteQuads(l).size(), c.spriteQuads) << c.text;
  }
}

TEST_F(TextLabel3DTest, SpriteIndexPicksFromTheListAndFollowsItsChanges) {
  label.text = "<sprite index=1>";
  label.sprites = {"Generated/Star", "Generated/Ring"};
  ASSERT_EQ(SpriteQuads(label.Layout()).size(), 1u);
  EXPECT_EQ(SpriteQuads(label.Layout())[0]->image, Sprites::Ring()->image);
  // Same text, new list: the cached layout must not survive.
  label.sprites = {"Generated/Star", "Generated/Coin"};
  ASSERT_EQ(SpriteQuads(label.Layout()).size(), 1u);
  EXPECT_EQ(SpriteQuads(label.Layout())[0]->image, Sprites::Coin()->image);
  label.sprites = {"Generated/Star"};
  EXPECT_TRUE(SpriteQuads(label.Layout()).empty()) << "index 1 no longer exists";
}

TEST_F(TextLabel3DTest, ColourBoldAndSizeTagsStyleTheirGlyphs) {
  auto bold = Font::Get(label.boldFontName);
  ASSERT_NE(bold, nullptr);
  // The same digit four times: red, plain, bold and half size, in quad order. Using one character
  // makes the heights of g[1] and g[3] directly comparable.
  label.text = "<color=#ff0000>1</color>1<b>1</b><size=50%>1</size>";
  const TextLayout& l = label.Layout();
  auto g = Glyphs(l);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0]->color, Color(1, 0, 0, 1));
  EXPECT_EQ(g[1]->color, Color(1.0f)) << "untagged glyphs stay white; the label colour applies when drawn";
  EXPECT_EQ(g[2]->image, bold->Atlas());
  EXPECT_EQ(g[1]->image, Font::Default()->Atlas());
  float full = g[1]->max.y - g[1]->min.y, half = g[3]->max.y - g[3]->min.y;
  // The tolerance is a tenth of the full height, so the small digit may measure from 0.4 to 0.6 of
  // the plain one.
  EXPECT_NEAR(half, full * 0.5f, full * 0.1f);
}

// The distance tiles: a label and its darker copy, each with a sprite list from the file,
// instantiated by copying.
TEST(TextLabel3DSceneTest, SpritesFieldLoadsAndSurvivesInstantiation) {
  RegisterRenderTypes();
  ASSERT_NE(Font::Default(), nullptr);
  World world;
  // Both children carry the same text, but only Count has a sprites field. Index 0 must therefore
  // give the star for Count and the default coin for CountShadow.
  const char* tile = R"({"objects": [{"name": "Tile", "children": [
    {"name": "Count", "components": [{"type": "TextLabel3D", "text": "25 <sprite index=0> ",
      "sprites": ["Generated/Star"], "shadow": false}]},
    {"name": "CountShadow", "components": [{"type": "TextLabel3D", "text": "25 <sprite index=0> ",
      "color": "#00000080", "shadow": false}]}]}]})";
  std::vector<SceneObject*> roots;
  std::string error;
  ASSERT_TRUE(BuildObjectsFromText(world, tile, "Tile.json", &world.ActiveScene(), roots, error)) << error;
  ASSERT_EQ(roots.size(), 1u);
  SceneObject* copy = world.Instantiate(*roots[0]);
  ASSERT_NE(copy, nullptr);
  // The loaded original and its copy go through the same checks, so a sprite list lost in either
  // loading or copying fails here. The child indices follow the order in the JSON.
  for (SceneObject* tileObject : {roots[0], copy}) {
    auto* count = tileObject->GetChild(0)->GetComponent<TextLabel3D>();
    auto* shadow = tileObject->GetChild(1)->GetComponent<TextLabel3D>();
    ASSERT_TRUE(count && shadow);
    EXPECT_EQ(count->sprites, std::vector<std::string>{"Generated/Star"});
    ASSERT_EQ(SpriteQuads(count->Layout()).size(), 1u);
    EXPECT_EQ(SpriteQuads(count->Layout())[0]->image, Sprites::Star()->image);
    ASSERT_EQ(SpriteQuads(shadow->Layout()).size(), 1u);
    EXPECT_EQ(SpriteQuads(shadow->Layout())[0]->image, Sprites::Coin()->image);
  }
}

}  // namespace
}  // namespace bf
