/*
 * Loads TrueType files through stb_truetype and serves metrics and rasterised glyphs, with one
 * atlas image per font. Get searches the folders and caches fonts by name. GetGlyph rasterises on
 * first use and hands the bitmap to Pack, which fills the atlas in horizontal shelves; when there
 * is no room, Grow resets the atlas and packs the kept bitmaps again. Metrics are font units
 * scaled by the em size and do not touch the atlas.
 */
#include "platform/canvas/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace bf {

namespace {

constexpr int kInitialAtlas = 512;
constexpr int kMaxAtlas = 4096;
// Empty border on each side of a glyph, which keeps filtered sampling from picking up its
// neighbours.
constexpr int kPad = 1;
// Must stay ascending, because RasterSizeFor takes the first entry that is large enough, and
// whole, because GetGlyph uses the bucket as an integer key.
constexpr float kBuckets[] = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};

struct FontCache {
  std::map<std::string, std::shared_ptr<Font>> fonts;
  std::set<std::string> missing;  // reported once
  std::vector<std::string> extraPaths;
};
FontCache& Cache() {
  static FontCache c;
  return c;
}

}  // namespace

struct Font::Impl {
  // stb_truetype keeps a pointer to these bytes instead of copying them, so they must stay in
  // place for as long as info is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 1.0f;  // font units to 1 px em
  float ascent = 0, descent = 0, lineGap = 0;  // font units
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::vector<std::string> Font::SearchPaths() {
  std::vector<std::string> out = Cache().extraPaths;
  out.push_back(Resources::Root() + "/Fonts");
  if (const char* env = std::getenv("BF_FONTS_DIR")) out.push_back(env);
  out.push_back("/usr/share/fonts/truetype/dejavu");
  out.push_back("/usr/share/fonts/TTF");
  out.push_back("/usr/share/fonts/dejavu");
  out.push_back("/usr/local/share/fonts");
  return out;
}

// The folder added last is searched first. Names already cached or recorded as missing are not
// searched again until ClearCache.
void Font::AddSearchPath(const std::string& dir) {
  auto& p = Cache().extraPaths;
  p.insert(p.begin(), dir);
}

// Fonts still held elsewhere live on; a later Get loads a separate instance with its own atlas.
void Font::ClearCache() {
  Cache().fonts.clear();
  Cache().missing.clear();
}

std::shared_ptr<Font> Font::Get(const std::string& name) {
  auto& c = Cache();
  auto it = c.fonts.find(name);
  if (it != c.fonts.end()) return it->second;
  // Remembering failures spares repeated requests the folder search and a second log entry.
  if (c.missing.count(name)) return nullptr;
  std::string tried;
  for (const auto& dir : SearchPaths()) {
    std::filesystem::path p = std::filesystem::path(dir) / (name + ".ttf");
    // With an error code, an unreadable folder counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
      if (auto f = LoadFile(p.string(), name)) {
        c.fonts[name] = f;
        return f;
      }
    }
    tried += (tried.empty() ? "" : ", ") + dir;
  }
  c.missing.insert(name);
  Log::Error("Font \"" + name + "\" not found (looked for " + name + ".ttf in " + tried +
             "); install fonts-dejavu-core");
  return nullptr;
}

std::shared_ptr<Font> Font::Default() { return Get("DejaVuSans"); }
std::shared_ptr<Font> Font::Bold() { return Get("DejaVuSans-Bold"); }

std::shared_ptr<Font> Font::LoadFile(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font file " + path + " cannot be read");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (impl->data.empty() || offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    Log::Error("Font file " + path + " is not a TrueType font");
    return nullptr;
  }
  // The scale for a 1 pixel em lets every metric be multiplied by the size: at 2048 units per em,
  // an advance of 1024 units at size 16 is 8 pixels.
  impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
  int a, d, g;
  stbtt_GetFontVMetrics(&impl->info, &a, &d, &g);
  impl->ascent = static_cast<float>(a);
  // stb_truetype gives descent as negative below the baseline; flipping it lets LineHeight add the
  // parts.
  impl->descent = static_cast<float>(-d);
  impl->lineGap = static_cast<float>(g);

  // The constructor is private, so make_shared cannot call it.
  std::shared_ptr<Font> f(new Font());
  f->name_ = name;
  f->impl_ = std::move(impl);
  f->atlas_ = std::make_shared<Image>();
  f->atlas_->name = "font:" + name;
  f->atlas_->width = kInitialAtlas;
  f->atlas_->height = kInitialAtlas;
  f->atlas_->rgba.assign(static_cast<size_t>(kInitialAtlas) * kInitialAtlas * 4, 0);
  // Colour starts white and Pack writes only alpha, so glyph edges do not darken when filtered.
  for (size_t i = 0; i < f->atlas_->rgba.size(); i += 4) f->atlas_->rgba[i] = f->atlas_->rgba[i + 1] = f->atlas_->rgba[i + 2] = 255;
  return f;
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->emScale * size; }
float Font::Descent(float size) const { return impl_->descent * impl_->emScale * size; }
float Font::LineHeight(float size) const {
  return (impl_->ascent + impl_->descent + impl_->lineGap) * impl_->emScale * size;
}
bool Font::HasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0; }

float Font::Advance(char32_t cp, float size) const {
  int adv, lsb;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  return static_cast<float>(adv) * impl_->emScale * size;
}
float Font::Kerning(char32_t a, char32_t b, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) *
         impl_->emScale * size;
}
// Returns the width of the widest line. Kerning is not applied across a line break.
float Font::MeasureWidth(std::string_view utf8, float size) const {
  std::u32string cps = DecodeUtf8(utf8);
  float w = 0, best = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == U'\n') {
      best = std::max(best, w);
      w = 0;
      continue;
    }
    w += Advance(cps[i], size);
    if (i + 1 < cps.size() && cps[i + 1] != U'\n') w += Kerning(cps[i], cps[i + 1], size);
  }
  return std::max(best, w);
}

// A size of 17 gives 20; anything above 128 gives 128 and has to be scaled up.
float Font::RasterSizeFor(float pixelSize) {
  for (float b : kBuckets)
    if (pixelSize <= b) return b;
  return kBuckets[std::size(kBuckets) - 1];
}

// Returns false without writing pixels when the bitmap does not fit. A 20 by 30 glyph takes a 22
// by 32 cell, so the next one on that shelf starts its cell 22 pixels further right, and the shelf
// is as tall as its tallest cell.
bool Font::Pack(const std::vector<uint8_t>& bitmap, int w, int h, Vec4& uv) {
  Image& img = *atlas_;
  if (w + 2 * kPad > img.width) return false;
  if (shelfX_ + w + 2 * kPad > img.width) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 2 * kPad > img.height) return false;
  int x0 = shelfX_ + kPad, y0 = shelfY_ + kPad;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.rgba[(static_cast<size_t>(y0 + y) * img.width + (x0 + x)) * 4 + 3] = bitmap[static_cast<size_t>(y) * w + x];
  shelfX_ += w + 2 * kPad;
  shelfH_ = std::max(shelfH_, h + 2 * kPad);
  uv = Vec4(static_cast<float>(x0) / img.width, static_cast<float>(y0) / img.height,
            static_cast<float>(x0 + w) / img.width, static_cast<float>(y0 + h) / img.height);
  ++img.version;
  return true;
}

// Grows 512 by 512 to 1024 by 512, then to 1024 by 1024. Every surviving glyph gets new texture
// coordinates, so earlier copies of them become stale.
void Font::Grow() {
  Image& img = *atlas_;
  if (img.width < kMaxAtlas) {
    // Wider first keeps shelves long; then taller.
    if (img.width <= img.height)
      img.width *= 2;
    else
      img.height *= 2;
  } else {
    // At the largest size: start over with only the glyphs asked from now on.
    glyphs_.clear();
    bitmaps_.clear();
  }
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
  shelfX_ = shelfY_ = shelfH_ = 0;
  // Tallest first packs shelves tighter.
  std::vector<std::pair<char32_t, int>> keys;
  for (auto& [k, g] : glyphs_)
    if (!g.empty) keys.push_back(k);
  std::sort(keys.begin(), keys.end(), [&](auto& a, auto& b) { return glyphs_[a].size.y > glyphs_[b].size.y; });
  for (auto& k : keys) {
    Glyph& g = glyphs_[k];
    Pack(bitmaps_[k], static_cast<int>(g.size.x), static_cast<int>(g.size.y), g.uv);
  }
  ++img.version;
}

// The reference points into the glyph map and is lost if a later call makes Grow clear it. A size
// of 18 returns the glyph rasterised at 20, to be drawn at 0.9 scale.
const Font::Glyph& Font::GetGlyph(char32_t cp, float pixelSize) {
  int bucket = static_cast<int>(RasterSizeFor(pixelSize));
  auto key = std::make_pair(cp, bucket);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  Glyph g;
  g.rasterSize = static_cast<float>(bucket);
  float scale = impl_->emScale * bucket;
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
  int adv, lsb;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
  g.advance = static_cast<float>(adv) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // For an empty glyph the box stays zero, so it skips the atlas but is still cached with its
  // advance.
  if (!stbtt_IsGlyphEmpty(&impl_->info, index)) stbtt_GetGlyphBitmapBox(&impl_->info, index, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> bitmap;
  if (w > 0 && h > 0) {
    bitmap.resize(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale, scale, index);
    g.empty = false;
    g.offset = Vec2(static_cast<float>(x0), static_cast<float>(y0));
    g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    while (!Pack(bitmap, w, h, g.uv)) Grow();
    bitmaps_[key] = std::move(bitmap);
  }
  return glyphs_.emplace(key, g).first->second;
}

TextLayout Font::Layout(std::string_view utf8, float size, const TextLayoutSettings& settings, Color color) {
  TextRun run;
  run.text = std::string(utf8);
  run.size = size;
  run.color = color;
  // Works only while a shared_ptr owns this font, as LoadFile arranges.
  run.font = shared_from_this();
  return LayoutText({run}, settings);
}

}  // namespace bf
