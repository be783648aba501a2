/*
 * Turns a label's text into quads and repeats the layout only when an input it compares has
 * changed. LayoutFor checks those inputs against the cache, builds runs and settings on a miss,
 * searches for a size when autoSize is on, and stores the result for Populate to emit. A hash of
 * atlas versions is part of the check, because cached quads hold texture coordinates.
 */
#include "platform/canvas/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Font.h"
#include "platform/canvas/UiMeshBuilder.h"

namespace bf {

std::vector<TextRun> Label::BuildRuns(float size) const {
  TextRun r;
  r.text = text;
  r.font = Font::Get(font);
  if (!r.font) r.font = Font::Default();
  r.size = size;
  r.color = color;
  return {r};
}

uint64_t Label::FontVersions(const std::vector<std::shared_ptr<Font>>& fonts) {
  uint64_t v = 1469598103934665603ull;
  for (auto& f : fonts)
    if (f) v = (v ^ f->Atlas()->version) * 1099511628211ull;
  return v;
}

TextLayoutSettings Label::Settings(Vec2 box, float pixelScale) const {
  TextLayoutSettings s;
  s.box = box;
  int a = static_cast<int>(alignment);
  // Alignment counts a three by three grid row by row: 5 gives column 2 and row 1.
  s.hAlign = static_cast<TextHAlign>(a % 3);
  s.vAlign = static_cast<TextVAlign>(a / 3);
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.pixelScale = pixelScale;
  return s;
}

const TextLayout& Label::LayoutFor(Vec2 box, float pixelScale) {
  // The flags sit above the alignment value, so alignment 4 with wrap gives 20.
  int settingsKey = static_cast<int>(alignment) | (wrap ? 16 : 0) | (autoSize ? 32 : 0);
  std::string key = CacheKey();
  float wanted = autoSize ? fontSizeMax : fontSize;
  bool same = cache_.key == key && cache_.font == font && cache_.box == box && cache_.pixelScale == pixelScale &&
              cache_.fontSize == wanted && cache_.settings == settingsKey && cache_.color == color &&
              cache_.lineSpacing == lineSpacing && (!autoSize || cache_.fontSize == fontSizeMax);
  if (same) {
    // Still valid unless an atlas moved its glyphs since.
    if (FontVersions(cache_.fonts) == cache_.versions) return cache_.layout;
  }
  TextLayoutSettings st = Settings(box, pixelScale);
  st.lineSpacing = lineSpacing;
  float size = fontSize;
  if (autoSize && box.x > 0 && box.y > 0) {
    // Largest whole size that fits, by bisection.
    int lo = static_cast<int>(std::floor(fontSizeMin)), hi = static_cast<int>(std::floor(fontSizeMax));
    if (hi < lo) hi = lo;
    // If no size fits, the minimum is kept. With limits 10 and 20 and 16 the largest that fits,
    // the trials are 15, 18, 16 and 17.
    int best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      // Fits: within the box, and no word split between letters (a smaller size reads better).
      TextLayout trial = LayoutText(BuildRuns(static_cast<float>(mid)), st);
      if (!trial.overflowed && !trial.brokeWord) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  std::vector<TextRun> runs = BuildRuns(size);
  TextLayout layout = LayoutText(runs, st);
  usedSize_ = size;
  cache_.key = key;
  cache_.font = font;
  cache_.box = box;
  cache_.pixelScale = pixelScale;
  cache_.fontSize = wanted;
  cache_.settings = settingsKey;
  cache_.color = color;
  cache_.lineSpacing = lineSpacing;
  cache_.fonts.clear();
  for (auto& r : runs)
    if (r.font && !r.sprite && std::find(cache_.fonts.begin(), cache_.fonts.end(), r.font) == cache_.fonts.end())
      cache_.fonts.push_back(r.font);
  // Hashed after the layout, which can itself add glyphs and so raise the versions.
  cache_.versions = FontVersions(cache_.fonts);
  cache_.layout = std::move(layout);
  return cache_.layout;
}

void Label::Populate(UiMeshBuilder& mesh, const ElementSpace& space) {
  if (text.empty()) return;
  const UiRect& r = space.rect;
  const TextLayout& layout = LayoutFor(r.Size(), space.PixelScale());
  float top = r.y + r.height;
  for (const TextQuad& q : layout.quads) {
    // Layout y runs down from the box top and canvas y runs up: with the top at 150, a quad from
    // 10 to 30 spans 120 to 140.
    Vec2 lo{r.x + q.min.x, top - q.max.y};
    Vec2 hi{r.x + q.max.x, top - q.min.y};
    // Tint is applied here and not in the runs, so a button's colour transition keeps the cached
    // layout.
    mesh.Quad(lo, hi, q.uv, q.color * tint, q.image, q.isGlyph);
  }
}

}  // namespace bf
