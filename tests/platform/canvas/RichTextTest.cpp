/*
 * Checks rich text from markup to drawn triangles. The parsing tests feed strings to ParseRichText
 * and compare the spans, covering valid tags, broken ones that stay as text, nested styles and
 * cut-off input. The label tests put a Label or RichLabel on a canvas and read the draw list,
 * where glyphs and inline sprites come in separate batches, or ask the label directly for its
 * layout. Automatic sizing is checked by its effects, namely fitting the box and keeping words
 * whole, and not by an exact font size.
 */
#include <algorithm>

#include "CanvasFixture.h"
#include "platform/canvas/RichLabel.h"
#include "platform/canvas/RichText.h"
#include "platform/canvas/Sprites.h"

namespace bf {
namespace {

// Builds the expected span for unstyled text, leaving the style fields at their defaults.
RichSpan Text(std::string t) {
  RichSpan s;
  s.text = std::move(t);
  return s;
}
// A sprite span also carries its tag exactly as written, which gives a label something to show
// when it has no sprite for that index.
RichSpan SpriteSpan(int index, std::string tag) {
  RichSpan s;
  s.isSprite = true;
  s.spriteIndex = index;
  s.text = std::move(tag);
  return s;
}

TEST(RichTextParse, TagsAndLiterals) {
  struct Case {
    const char* input;
    std::vector<RichSpan> spans;
  };
  // A tag with a missing, negative or malformed value stays in the text unchanged, as does an
  // unknown tag. Known closing tags with nothing to close vanish, and so does the italic tag,
  // which has no style here. In "<<i>x" the first bracket is literal and parsing picks up again at
  // the second, giving "<x".
  const Case cases[] = {
      {"120 <sprite index=0>", {Text("120 "), SpriteSpan(0, "<sprite index=0>")}},
      {"Buy this item for 50 <sprite index=0> ?",
       {Text("Buy this item for 50 "), SpriteSpan(0, "<sprite index=0>"), Text(" ?")}},
      {"<sprite=3>", {SpriteSpan(3, "<sprite=3>")}},
      {"<sprite index=\"2\">", {SpriteSpan(2, "<sprite index=\"2\">")}},
      {"<SPRITE INDEX = 1>", {SpriteSpan(1, "<SPRITE INDEX = 1>")}},
      {"<sprite index=>", {Text("<sprite index=>")}},
      {"<sprite index=x>", {Text("<sprite index=x>")}},
      {"<sprite index=-1>", {Text("<sprite index=-1>")}},
      {"<sprite index=0", {Text("<sprite index=0")}},
      {"<foo>bar</foo>", {Text("<foo>bar</foo>")}},
      {"a < b > c", {Text("a < b > c")}},
      {"<<i>x", {Text("<x")}},
      {"< b>x", {Text("< b>x")}},
      {"", {}},
      {"<size=abc>x", {Text("<size=abc>x")}},
      {"<color=#GG0000>x", {Text("<color=#GG0000>x")}},
      {"stray</b></color></size> end", {Text("stray end")}},
      {"line<br>two", {Text("line\ntwo")}},
      {"<i>plain</i>", {Text("plain")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ParseRichText(c.input), c.spans);
  }
}

TEST(RichTextParse, StylesNestAndClose) {
  auto spans = ParseRichText("<color=#FF0000>red <b>bold<size=50>big</size></b></color> plain <size=150%>x");
  // The text splits wherever the style changes: "red ", "bold", "big", " plain " and "x". Closing
  // the size, bold and colour tags restores the outer style, so the fourth span is unstyled again.
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].text, "red ");
  EXPECT_TRUE(spans[0].hasColor);
  EXPECT_EQ(spans[0].color, Color(1, 0, 0, 1));
  EXPECT_FALSE(spans[0].bold);
  EXPECT_EQ(spans[1].text, "bold");
  EXPECT_TRUE(spans[1].bold);
  EXPECT_EQ(spans[2].text, "big");
  EXPECT_FLOAT_EQ(spans[2].size, 50);
  EXPECT_TRUE(spans[2].bold && spans[2].hasColor);
  EXPECT_EQ(spans[3].text, " plain ");
  EXPECT_FALSE(spans[3].hasColor || spans[3].bold);
  // A percentage goes into sizeScale, apart from the absolute size that a bare number sets.
  EXPECT_FLOAT_EQ(spans[4].sizeScale, 1.5f);

  Color c;
  EXPECT_TRUE(ParseColorText("#0f08", c));
  // In the short form each digit is doubled, so the alpha digit 8 becomes 0x88 = 136.
  EXPECT_EQ(c, Color(0, 1, 0, 136.0f / 255.0f));
  EXPECT_TRUE(ParseColorText("\"white\"", c));
  EXPECT_FALSE(ParseColorText("#12345", c));
  // A sprite is reduced to a single U+FFFC, the object replacement character, written here as its
  // three UTF-8 bytes.
  EXPECT_EQ(StripRichText("5 <sprite index=0> <b>x</b>"), "5 \xEF\xBF\xBC x");
}

TEST(RichTextParse, SurvivesArbitraryBytes) {
  // Every prefix of a tag soup parses and keeps every character that is not a valid tag.
  std::string soup = "<b><sprite index=1<color=#fff>\xff\xfe<size=>>><</b><sprite=9></color";
  // The upper bound is inclusive so that the whole string is tried as well as each cut through the
  // middle of a tag.
  for (size_t n = 0; n <= soup.size(); ++n) {
    std::string text;
    for (auto& s : ParseRichText(soup.substr(0, n))) text += s.isSprite ? "" : s.text;
    // Sprites count as no text, and what remains must never be longer than the input.
    EXPECT_LE(text.size(), n);
  }
}

using RichLabelTest = CanvasFixture;

TEST_F(RichLabelTest, SpriteTagDrawsTheCoinInline) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* o = MakeRect("Coins", canvas, {600, 120});
  auto* label = o->AddComponent<RichLabel>();
  label->fontSize = 60;
  label->alignment = TextAnchor::MiddleLeft;
  label->text = "120 <sprite index=0>";
  const DrawList2D& dl = Canvases().BuildDrawList();
  auto coin = Sprites::Coin();
  ASSERT_EQ(dl.batches.size(), 2u) << "glyphs, then the coin";
  EXPECT_TRUE(dl.batches[0].alphaIsCoverage);
  // Three digits make three quads. The space before the tag advances the pen but draws nothing.
  EXPECT_EQ(dl.batches[0].indexCount, 3u * 6u);
  EXPECT_EQ(dl.batches[1].image, coin->image);
  EXPECT_FALSE(dl.batches[1].alphaIsCoverage);
  // The coin sits after the digits, about as tall as the text (60 units = 30 px).
  const UiVertex& c0 = dl.vertices[dl.indices[dl.batches[1].firstIndex]];
  float glyphRight = 0;
  for (uint32_t i = 0; i < dl.batches[0].indexCount; ++i)
    glyphRight = std::max(glyphRight, dl.vertices[dl.indices[i]].pos.x);
  EXPECT_GT(c0.pos.x, glyphRight);
  float top = 1e9f, bottom = -1e9f;
  for (uint32_t i = 0; i < dl.batches[1].indexCount; ++i) {
    float y = dl.vertices[dl.indices[dl.batches[1].firstIndex + i]].pos.y;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_NEAR(bottom - top, 30.0f, 0.5f);

  // A sprite the set does not have is shown as its tag.
  label->text = "<sprite index=4>";
  const DrawList2D& missing = Canvases().BuildDrawList();
  // The tag is drawn with glyphs alone, so there is one batch and it takes its coverage from
  // alpha.
  ASSERT_EQ(missing.batches.size(), 1u);
  EXPECT_TRUE(missing.batches[0].alphaIsCoverage);
  EXPECT_EQ(missing.batches[0].indexCount, 6u * 15u) << "15 visible characters of the tag";

  // An explicit sprite set replaces the default coin.
  label->spriteSet = {Sprites::Star(), Sprites::Circle()};
  label->text = "<sprite index=1>";
  // Index 1 picks the second entry of the set. The tag is the whole text, so the sprite is in the
  // first batch.
  EXPECT_EQ(Canvases().BuildDrawList().batches[0].image, Sprites::Circle()->image);
}

TEST_F(RichLabelTest, PlainLabelAutoSizeAndColour) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* o = MakeRect("Title", canvas, {400, 100});
  auto* label = o->AddComponent<Label>();
  label->text = "A rather long title";
  // Without wrapping the title cannot be spread over two lines, so the font size has to shrink
  // until one line fits the width.
  label->wrap = false;
  label->autoSize = true;
  label->fontSizeMin = 10;
  label->fontSizeMax = 90;
  label->color = Color(1, 0.5f, 0, 0.5f);
  const DrawList2D& dl = Canvases().BuildDrawList();
  ASSERT_FALSE(dl.vertices.empty());
  EXPECT_LT(label->UsedFontSize(), 90);
  EXPECT_GE(label->UsedFontSize(), 10);
  float lo = 1e9f, hi = -1e9f;
  for (auto& v : dl.vertices) {
    lo = std::min(lo, v.pos.x);
    hi = std::max(hi, v.pos.x);
  }
  EXPECT_LE(hi - lo, 200.0f + 1e-3f) << "fits the 400-unit (200 px) box";
  EXPECT_GT(hi - lo, 150.0f) << "and uses most of it";
  EXPECT_EQ(dl.vertices[0].color, Color(1, 0.5f, 0, 0.5f));
  // The cached layout follows a colour change (blinking labels).
  label->color.a = 0.25f;
  // Only the colour changed, so a label that reused cached vertices without recolouring them would
  // still show 0.5.
  EXPECT_FLOAT_EQ(Canvases().BuildDrawList().vertices[0].color.a, 0.25f);
}

TEST_F(RichLabelTest, AutoSizeShrinksRatherThanSplitAWord) {
  SceneObject* canvas = MakeCanvas("Canvas");
  SceneObject* o = MakeRect("Button", canvas, {300, 200});
  auto* label = o->AddComponent<Label>();
  label->text = "BOUTIQUE";  // wider than 300 at 66: tall enough to split into two lines
  label->fontSize = 66;
  // The box and a scale of 1 are passed in directly, so this needs no canvas build and the numbers
  // are plain units.
  const TextLayout& split = label->LayoutFor({300, 200}, 1.0f);
  EXPECT_TRUE(split.brokeWord);
  EXPECT_EQ(split.lineCount, 2);
  label->autoSize = true;
  label->fontSizeMin = 20;
  label->fontSizeMax = 66;
  const TextLayout& fit = label->LayoutFor({300, 200}, 1.0f);
  // Two lines of broken letters would fit the height at 66, so a search that looked only at the
  // box would keep that size. Treating a broken word as a misfit forces a smaller one.
  EXPECT_FALSE(fit.brokeWord);
  EXPECT_EQ(fit.lineCount, 1);
  EXPECT_LT(label->UsedFontSize(), 66);
}

}  // namespace
}  // namespace bf
