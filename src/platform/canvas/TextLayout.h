#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas/DrawList.h"
#include "platform/core/Math.h"

namespace bf {

class Font;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A piece of text in one style, or one inline sprite.
struct TextRun {
  std::string text;                  // UTF-8; '\n' breaks the line
  std::shared_ptr<Font> font;        // nullptr: the default font
  float size = 32.0f;                // em size in layout units
  Color color{1.0f};
  std::shared_ptr<Sprite> sprite;    // set: the run is this sprite instead of text
  std::string sourceText;            // what a sprite run stood for (reported, not drawn)
};

struct TextLayoutSettings {
  Vec2 box{0.0f, 0.0f};        // layout area; 0 width = no wrapping and no horizontal box
  TextHAlign hAlign = TextHAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
  bool wrap = true;            // wrap at word breaks when box.x > 0
  float lineSpacing = 1.0f;    // multiplies the line height
  // Pixels per layout unit: glyphs are rasterised for size * pixelScale so text stays sharp
  // when the layout is drawn scaled (canvas scaler, 3D labels).
  float pixelScale = 1.0f;
};

// One textured quad of laid-out text, in layout units, origin at the box's top-left, y down.
struct TextQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec4 uv{0.0f};                  // u0, v0, u1, v1
  Color color{1.0f};
  std::shared_ptr<Image> image;   // the font atlas, or the sprite's image
  bool isGlyph = true;            // alpha of the image is coverage
  int run = 0;                    // index of the run it came from
};

struct TextLayout {
  std::vector<TextQuad> quads;
  Vec2 size{0.0f};                // extent of the text
  int lineCount = 0;
  bool overflowed = false;        // did not fit the box height
  bool brokeWord = false;         // a word wider than the box was split between letters
  // What each line reads, trailing spaces dropped; an inline sprite is U+FFFC.
  std::vector<std::u32string> lines;
};

// Lays out the runs into quads: word wrapping across runs, kerning, per-line alignment.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings);

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace bf
