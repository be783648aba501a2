/*
 * Turns runs of styled text and inline sprites into placed quads, with y growing downwards.
 * LayoutText first flattens the runs into one list of measured items, then cuts that list into
 * lines, measures the lines, and finally walks them again to emit quads. Lines refer to items by
 * index, so the list must be complete before breaking starts. Glyphs are requested in the first
 * pass and fetched again in the last, when the atlas holds all of them.
 */
#include "platform/canvas/TextLayout.h"

#include <algorithm>

#include "platform/canvas/Font.h"

namespace bf {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Checking the length here keeps the continuation loop inside the string. A bad byte costs one
    // replacement character and one step, so decoding picks up again at the next valid lead byte.
    if (len == 0 || i + len > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 = 233, which is
      // U+00E9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Surrogate halves and values past the Unicode range are not characters.
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

namespace {

// Inline sprites sit on the baseline like a capital letter, a little below it for balance.
constexpr float kSpriteAscent = 0.85f;
// Ascent and descent add up to 1, so a sprite is exactly as tall as its run's size.
constexpr float kSpriteDescent = 0.15f;
constexpr float kSpriteGap = 0.05f;

struct Item {
  char32_t cp = 0;
  int run = 0;
  Font* font = nullptr;
  float size = 0;
  float advance = 0;  // including kerning with the next item of the same run
  float ascent = 0, descent = 0, lineHeight = 0;
  bool space = false;
  bool newline = false;
  bool sprite = false;
};

struct Line {
  size_t begin = 0, end = 0;  // items [begin, end), trailing spaces excluded from width
  float width = 0;
  float ascent = 0, descent = 0, height = 0;
};

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& st) {
  TextLayout out;
  // Owns the fonts for the whole call; items hold only raw pointers to them.
  std::vector<std::shared_ptr<Font>> fonts(runs.size());
  std::vector<Item> items;
  float pixelScale = st.pixelScale > 0 ? st.pixelScale : 1.0f;
  float baseLine = 0, baseAscent = 0, baseDescent = 0;

  for (size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    if (run.sprite) {
      Item it;
      it.run = static_cast<int>(r);
      it.sprite = true;
      it.size = run.size;
      Vec2 natural = run.sprite->size;
      float aspect = natural.y > 0 ? natural.x / natural.y : 1.0f;
      // A 64 x 32 sprite at size 20 has aspect 2 and advances 40 + 1 = 41, with ascent 17 and
      // descent 3.
      it.advance = run.size * aspect + run.size * kSpriteGap;
      it.ascent = run.size * kSpriteAscent;
      it.descent = run.size * kSpriteDescent;
      it.lineHeight = run.size * 1.15f;
      items.push_back(it);
      continue;
    }
    fonts[r] = run.font ? run.font : Font::Default();
    Font* f = fonts[r].get();
    // Text with no font at all is dropped.
    if (!f) continue;
    // The first text run with a font sets the metrics that empty lines use.
    if (baseLine == 0) {
      baseLine = f->LineHeight(run.size);
      baseAscent = f->Ascent(run.size);
      baseDescent = f->Descent(run.size);
    }
    std::u32string cps = DecodeUtf8(run.text);
    float rasterPx = run.size * pixelScale;
    for (size_t i = 0; i < cps.size(); ++i) {
      char32_t cp = cps[i];
      // Dropping carriage returns makes CRLF count as one line break.
      if (cp == U'\r') continue;
      Item it;
      it.cp = cp;
      it.run = static_cast<int>(r);
      it.font = f;
      it.size = run.size;
      it.ascent = f->Ascent(run.size);
      it.descent = f->Descent(run.size);
      it.lineHeight = f->LineHeight(run.size);
      if (cp == U'\n') {
        it.newline = true;
      } else {
        if (cp == U'\t') cp = it.cp = U' ';
        it.space = cp == U' ';
        it.advance = f->Advance(cp, run.size);
        if (i + 1 < cps.size()) it.advance += f->Kerning(cp, cps[i + 1], run.size);
        if (!it.space) f->GetGlyph(cp, rasterPx);  // rasterise now: packing may move earlier glyphs
      }
      items.push_back(it);
    }
  }
  // Without any measured text the default font supplies the metrics, so an empty label still has
  // the height of one line.
  if (baseLine == 0) {
    if (auto f = Font::Default()) {
      float size = runs.empty() ? 32.0f : runs[0].size;
      baseLine = f->LineHeight(size);
      baseAscent = f->Ascent(size);
      baseDescent = f->Descent(size);
    }
  }

  // Greedy line breaking at spaces; a word longer than the box breaks between letters.
  bool wrap = st.wrap && st.box.x > 0;
  std::vector<Line> lines;
  Line cur;
  float x = 0;
  size_t lastBreak = SIZE_MAX;  // index of the first item after the last space run
  // Closes the line at end and starts the next one at next; the two differ only to step over a
  // newline. Trailing spaces stay in the line but not in its width, so they don't shift centred or
  // right-aligned text.
  auto finish = [&](size_t end, size_t next) {
    cur.end = end;
    float w = 0;
    size_t last = cur.begin;
    for (size_t k = cur.begin; k < end; ++k) {
      w += items[k].advance;
      if (!items[k].space) last = k + 1;
    }
    cur.width = 0;
    for (size_t k = cur.begin; k < last; ++k) cur.width += items[k].advance;
    (void)w;
    lines.push_back(cur);
    cur = Line{};
    cur.begin = next;
    x = 0;
    lastBreak = SIZE_MAX;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.newline) {
      finish(i, i + 1);
      continue;
    }
    if (it.space) {
      // Spaces do not start a new line themselves; they may run past the box edge.
      x += it.advance;
      lastBreak = i + 1;
      continue;
    }
    // The small tolerance absorbs rounding when text fits exactly. Requiring an earlier item on
    // the line avoids an empty line before a letter wider than the box.
    if (wrap && x + it.advance > st.box.x + 1e-3f && i > cur.begin) {
      if (lastBreak != SIZE_MAX && lastBreak > cur.begin) {
        // Copied because finish resets lastBreak. With a box of 50 and items 10 wide, "abc defg"
        // overflows at e; the line ends after the space, and x restarts at 10 for the d carried
        // over.
        size_t resume = lastBreak;
        finish(resume, resume);
        for (size_t k = resume; k < i; ++k) x += items[k].advance;
      } else {
        finish(i, i);
        out.brokeWord = true;
      }
    }
    x += it.advance;
  }
  // Closes the last line even when it is empty: no text gives one line, and text ending in a
  // newline gives an extra one.
  finish(items.size(), items.size());

  float totalH = 0, maxW = 0;
  for (Line& l : lines) {
    for (size_t k = l.begin; k < l.end; ++k) {
      const Item& it = items[k];
      if (it.newline) continue;
      l.ascent = std::max(l.ascent, it.ascent);
      l.descent = std::max(l.descent, it.descent);
      l.height = std::max(l.height, it.lineHeight);
    }
    // A line with no items, as between two newlines.
    if (l.height == 0) {
      l.ascent = baseAscent;
      l.descent = baseDescent;
      l.height = baseLine;
    }
    l.height *= st.lineSpacing;
    totalH += l.height;
    maxW = std::max(maxW, l.width);
  }
  out.lineCount = static_cast<int>(lines.size());
  for (const Line& l : lines) {
    std::u32string& t = out.lines.emplace_back();
    for (size_t k = l.begin; k < l.end; ++k)
      if (!items[k].newline) t.push_back(items[k].sprite ? U'\uFFFC' : items[k].cp);
    while (!t.empty() && t.back() == U' ') t.pop_back();
  }
  out.size = Vec2(maxW, totalH);
  // A box side of zero or less means no limit in that direction.
  if (st.box.y > 0 && totalH > st.box.y + 1e-3f) out.overflowed = true;
  if (st.box.x > 0 && maxW > st.box.x + 1e-3f) out.overflowed = true;

  auto factor = [](int a) { return a == 0 ? 0.0f : (a == 1 ? 0.5f : 1.0f); };
  float areaW = st.box.x > 0 ? st.box.x : maxW;
  // A box of 100 with 40 of text centred starts at 30. Text taller than the box gives a negative
  // start and spills evenly at both ends.
  float y = st.box.y > 0 ? (st.box.y - totalH) * factor(static_cast<int>(st.vAlign)) : 0.0f;
  for (const Line& l : lines) {
    float lx = (areaW - l.width) * factor(static_cast<int>(st.hAlign));
    // Extra line height is split above and below: ascent 16, descent 4 and height 30 put the
    // baseline at y + 5 + 16.
    float baseline = y + l.ascent + (l.height - (l.ascent + l.descent)) * 0.5f;
    float pen = lx;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Item& it = items[k];
      if (it.newline) continue;
      const TextRun& run = runs[static_cast<size_t>(it.run)];
      if (it.sprite) {
        const Sprite& sp = *run.sprite;
        float h = it.size;
        // Takes the gap back out of the advance; half of it goes before the sprite.
        float w = it.advance - it.size * kSpriteGap;
        TextQuad q;
        q.min = Vec2(pen + it.size * kSpriteGap * 0.5f, baseline - it.size * kSpriteAscent);
        q.max = q.min + Vec2(w, h);
        q.uv = sp.uv;
        q.color = run.color;
        q.image = sp.image;
        q.isGlyph = false;
        q.run = it.run;
        out.quads.push_back(q);
      } else if (!it.space && it.font) {
        Font::Glyph g = it.font->GetGlyph(it.cp, it.size * pixelScale);
        if (!g.empty) {
          // Scales raster pixels back to layout units: size 20 rasterised at 40 gives 0.5.
          float k = it.size / g.rasterSize;
          TextQuad q;
          q.min = Vec2(pen + g.offset.x * k, baseline + g.offset.y * k);
          q.max = q.min + g.size * k;
          q.uv = g.uv;
          q.color = run.color;
          q.image = it.font->Atlas();
          q.isGlyph = true;
          q.run = it.run;
          out.quads.push_back(q);
        }
      }
      pen += it.advance;
    }
    y += l.height;
  }
  return out;
}

}  // namespace bf
