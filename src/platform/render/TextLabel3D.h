#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/TextLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

class Font;
struct Sprite;

// Text standing in the world on its object's xy plane, read from in front (from -z, where the
// flight camera is), with a shadow copy just behind it (the metre tiles' numbers).
// The text takes the interface's rich-text tags (see ParseRichText): <sprite index=N> draws
// sprite N of `sprites` inline, and an empty list means the generated coin as sprite 0; a
// missing sprite shows its tag as text. Everything, tagged colours and sprites included, is
// multiplied by `color`, so a darkened copy of a label (the tiles' shadow child) darkens its
// sprites too.
class TextLabel3D : public Component {
 public:
  std::string text;
  std::string fontName;        // "" = the default font
  std::string boldFontName = "DejaVuSans-Bold";  // for <b>
  std::vector<std::string> sprites;  // sprite resource paths, e.g. "Generated/Coin"
  float characterSize = 1.0f;  // em height in world units (before the object's scale)
  Color color{1, 1, 1, 1};
  TextHAlign alignment = TextHAlign::Center;
  TextVAlign verticalAlignment = TextVAlign::Middle;
  bool shadow = true;
  Color shadowColor{0, 0, 0, 0.55f};
  Vec2 shadowOffset{0.06f, -0.06f};  // in em, x right, y up
  float shadowDepth = 0.02f;         // in em, behind the text
  float pixelsPerUnit = 48.0f;       // rasterisation density of the glyphs

  void SetText(std::string t) { text = std::move(t); }

  // The laid-out text, kept until the text, the size or the font's atlas changes.
  const TextLayout& Layout() const;
  std::shared_ptr<Font> GetFont() const;

  TextLabel3D() = default;
  TextLabel3D(const TextLabel3D& o);
  RegistrySlot& RegistrySlotRef() { return slot_; }
  ~TextLabel3D() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<TextRun> BuildRuns(const std::shared_ptr<Font>& regular) const;

  RegistrySlot slot_;
  mutable TextLayout layout_;
  mutable std::string layoutText_;
  mutable std::string layoutFontName_;
  mutable float layoutSize_ = -1;
  mutable uint64_t layoutAtlasVersion_ = 0;
  mutable uint64_t layoutBoldAtlasVersion_ = 0;
  mutable int layoutAlign_ = -1;
  mutable std::shared_ptr<Font> font_;
  mutable std::string boldName_;
  mutable std::shared_ptr<Font> bold_;
  mutable std::vector<std::string> spriteNames_;
  mutable std::vector<std::shared_ptr<Sprite>> spriteSet_;
  mutable bool spritesResolved_ = false;
  mutable bool layoutUsesBold_ = false;
};

}  // namespace bf
