#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/DrawList.h"
#include "platform/canvas/TextLayout.h"
#include "platform/core/Math.h"

namespace bf {

// A TrueType font (stb_truetype) with a glyph atlas that fills on demand. Glyphs are rasterised
// at a few fixed pixel sizes and scaled to the size asked, so scale animations do not flood the
// atlas. The atlas grows (and re-packs) when full; its `version` moves on every change, so
// quads made before a change must be laid out again.
class Font : public std::enable_shared_from_this<Font> {
 public:
  struct Glyph {
    Vec4 uv{0.0f};         // in the atlas
    Vec2 offset{0.0f};     // top-left of the bitmap from the pen position, y down, in pixels
    Vec2 size{0.0f};       // bitmap size in pixels
    float advance = 0.0f;  // in pixels
    float rasterSize = 0.0f;
    bool empty = true;     // nothing to draw (space)
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Cached font by name ("DejaVuSans", "DejaVuSans-Bold"), looked up as <name>.ttf in the search
  // folders. nullptr (and one logged error naming the folders) when it is missing.
  static std::shared_ptr<Font> Get(const std::string& name);
  // "DejaVuSans", or nullptr when not even that one is installed.
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> Bold();
  static std::shared_ptr<Font> LoadFile(const std::string& path, const std::string& name);
  // Folders searched in order: the assets' Fonts folder, $BF_FONTS_DIR, the system's DejaVu
  // folders. Added folders go first.
  static std::vector<std::string> SearchPaths();
  static void AddSearchPath(const std::string& dir);
  static void ClearCache();

  const std::string& Name() const { return name_; }
  const std::shared_ptr<Image>& Atlas() const { return atlas_; }

  // Metrics for an em size in pixels (or any unit: they scale linearly).
  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, positive
  float LineHeight(float size) const;
  float Advance(char32_t cp, float size) const;
  // Whether the font draws the code point (otherwise a box stands in for it).
  bool HasGlyph(char32_t cp) const;
  float Kerning(char32_t a, char32_t b, float size) const;
  float MeasureWidth(std::string_view utf8, float size) const;

  // The glyph rasterised at the bucket that serves pixelSize; adds it to the atlas if needed.
  const Glyph& GetGlyph(char32_t cp, float pixelSize);
  // The atlas bucket that serves a pixel size.
  static float RasterSizeFor(float pixelSize);

  // One run in this font; see LayoutText.
  TextLayout Layout(std::string_view utf8, float size, const TextLayoutSettings& settings = {},
                    Color color = Color(1.0f));

  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

 private:
  Font() = default;
  struct Impl;
  bool Pack(const std::vector<uint8_t>& bitmap, int w, int h, Vec4& uv);
  void Grow();

  std::string name_;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Image> atlas_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
  // The coverage bitmaps, kept to re-pack into a larger atlas.
  std::map<std::pair<char32_t, int>, std::vector<uint8_t>> bitmaps_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace bf
