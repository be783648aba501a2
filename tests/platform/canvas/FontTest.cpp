/*
 * Exercises font loading, metrics, text layout and the glyph atlas against the installed DejaVu
 * fonts, so it needs those files on the machine. Expected values are mostly relations, such as a
 * wide letter against a narrow one or a box cut from a measured width, and not fixed pixel
 * numbers. Lookups by name share cached fonts between tests, while the atlas test loads a font of
 * its own so that it can watch the atlas grow from its starting size.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/canvas/Font.h"
#include "platform/core/Log.h"

namespace bf {
namespace {

TEST(FontTest, DejaVuMetricsAreSane) {
  auto font = Font::Default();
  ASSERT_NE(font, nullptr) << "DejaVuSans.ttf must be installed";
  EXPECT_EQ(font->Name(), "DejaVuSans");
  EXPECT_EQ(Font::Get("DejaVuSans"), font) << "cached";
  EXPECT_GT(font->Ascent(100), 80);
  EXPECT_GT(font->Descent(100), 10);
  EXPECT_GT(font->LineHeight(100), font->Ascent(100) + font->Descent(100) - 1e-3f);
  EXPECT_GT(font->Advance('W', 32), font->Advance('i', 32));
  EXPECT_NEAR(font->Advance('W', 64), 2 * font->Advance('W', 32), 1e-3f) << "metrics scale linearly";
  EXPECT_LT(font->Kerning('A', 'V', 100), 0.0f) << "DejaVu kerns AV";
  auto bold = Font::Bold();
  ASSERT_NE(bold, nullptr);
  EXPECT_GT(bold->MeasureWidth("Balloon", 40), font->MeasureWidth("Balloon", 40));
}

TEST(FontTest, MissingFontIsReportedOnce) {
  // The capture must exist before the first lookup, because the second one fails without logging
  // again.
  LogCapture log;
  EXPECT_EQ(Font::Get("NoSuchFontAnywhere"), nullptr);
  EXPECT_EQ(Font::Get("NoSuchFontAnywhere"), nullptr);
  EXPECT_EQ(log.Count("NoSuchFontAnywhere.ttf"), 1);
  EXPECT_TRUE(log.Contains("/usr/share/fonts/truetype/dejavu")) << "the message names where it looked";
}

TEST(FontTest, LayoutWrapsAlignsAndBreaksLines) {
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  float one = font->MeasureWidth("hello world", 40);
  TextLayoutSettings s;
  TextLayout single = font->Layout("hello world", 40, s);
  EXPECT_EQ(single.lineCount, 1);
  EXPECT_NEAR(single.size.x, one, 1e-2f);
  EXPECT_EQ(single.quads.size(), 10u) << "one quad per visible glyph, none for the space";

  // At 0.7 of the full width either word fits alone but not both, so the break falls at the space.
  // The zero height does not limit the number of lines.
  s.box = Vec2(one * 0.7f, 0);
  TextLayout wrapped = font->Layout("hello world", 40, s);
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_NEAR(wrapped.size.y, 2 * font->LineHeight(40), 1e-2f);
  // Layout y grows downwards, so the last glyph's top must lie below the first glyph's bottom,
  // give or take a pixel.
  EXPECT_GT(wrapped.quads.back().min.y, wrapped.quads.front().max.y - 1) << "second word on the next line";

  s.wrap = false;
  EXPECT_EQ(font->Layout("hello world", 40, s).lineCount, 1);
  EXPECT_TRUE(font->Layout("hello world", 40, s).overflowed);
  EXPECT_EQ(font->Layout("a\nb\n\nc", 40, {}).lineCount, 4) << "explicit breaks, empty lines kept";

  // A word longer than the box breaks between letters instead of overflowing.
  s.wrap = true;
  // Three letters fit, with one pixel to spare for rounding, so seven letters split as 3 + 3 + 1
  // and give three lines.
  s.box = Vec2(font->MeasureWidth("WWW", 40) + 1, 0);
  TextLayout longWord = font->Layout("WWWWWWW", 40, s);
  EXPECT_EQ(longWord.lineCount, 3);

  // Right and centre alignment inside a box.
  TextLayoutSettings a;
  a.box = Vec2(400, 100);
  a.hAlign = TextHAlign::Right;
  a.vAlign = TextVAlign::Bottom;
  TextLayout right = font->Layout("Hi", 40, a);
  float maxX = 0;
  for (auto& q : right.quads) maxX = std::max(maxX, q.max.x);
  // The tolerance allows for the gap between a glyph's visible edge and the end of its advance.
  EXPECT_NEAR(maxX, 400, 6.0f);
  EXPECT_GT(right.quads[0].min.y, 40) << "pushed to the bottom of the box";
  a.hAlign = TextHAlign::Center;
  TextLayout centre = font->Layout("Hi", 40, a);
  float lo = 1e9f, hi = -1e9f;
  for (auto& q : centre.quads) {
    lo = std::min(lo, q.min.x);
    hi = std::max(hi, q.max.x);
  }
  EXPECT_NEAR((lo + hi) / 2, 200, 4.0f);
}

TEST(FontTest, AtlasGrowsAndKeepsEveryGlyph) {
  auto font = Font::LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Fresh");
  ASSERT_NE(font, nullptr);
  // Bound once and read again after the growth, so this relies on the font keeping the same Image
  // object and changing it in place.
  const Image& atlas = *font->Atlas();
  int startArea = atlas.width * atlas.height;
  uint64_t v0 = atlas.version;
  // Code points 0x21 to 0xE8 at a large size, enough to outgrow the first atlas.
  for (char32_t cp = 0x21; cp < 0x21 + 200; ++cp) font->GetGlyph(cp, 128);
  EXPECT_GT(atlas.width * atlas.height, startArea);
  EXPECT_GT(atlas.version, v0);
  // Every glyph still points at its own pixels after the re-pack, and none overlap.
  std::set<std::pair<int, int>> corners;
  for (char32_t cp = 0x21; cp < 0x21 + 200; ++cp) {
    // Glyphs are fetched again because uv values are fractions of the atlas size, and those taken
    // before the growth would no longer match.
    Font::Glyph g = font->GetGlyph(cp, 128);
    if (g.empty) continue;
    // uv holds the minimum corner in x, y and the maximum in z, w. Adding 0.5 before the cast
    // rounds to the nearest pixel, since a product such as 11.9999 would otherwise be cut to 11.
    int x0 = static_cast<int>(g.uv.x * atlas.width + 0.5f), y0 = static_cast<int>(g.uv.y * atlas.height + 0.5f);
    int x1 = static_cast<int>(g.uv.z * atlas.width + 0.5f), y1 = static_cast<int>(g.uv.w * atlas.height + 0.5f);
    EXPECT_EQ(x1 - x0, static_cast<int>(g.size.x));
    EXPECT_EQ(y1 - y0, static_cast<int>(g.size.y));
    EXPECT_TRUE(corners.insert({x0, y0}).second) << "glyph " << static_cast<int>(cp) << " shares a slot";
    // Counts pixels with non-zero alpha, the fourth byte of each, to catch a slot that was moved
    // without its bitmap.
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 0;
    EXPECT_GT(ink, 0) << "glyph " << static_cast<int>(cp) << " lost its bitmap";
  }
  // Small sizes share buckets, so a scale animation does not add a glyph per frame.
  int count = font->GlyphCount();
  // About fifteen sizes between 30.5 and 32 must land in one bucket, so the count rises by exactly
  // one.
  for (float px = 30.5f; px < 32.0f; px += 0.1f) font->GetGlyph('A', px);
  EXPECT_EQ(font->GlyphCount(), count + 1);
}

}  // namespace
}  // namespace bf
