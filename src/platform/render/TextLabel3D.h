#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas/TextLayout.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

class Font;

// Text standing in the world on its object's xy plane, read from in front (from -z, where the
// flight camera is), with a shadow copy just behind it (the metre tiles' numbers).
class TextLabel3D : public Component {
 public:
  std::string text;
  std::string fontName;        // "" = the default font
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
  RegistrySlot slot_;
  mutable TextLayout layout_;
  mutable std::string layoutText_;
  mutable std::string layoutFontName_;
  mutable float layoutSize_ = -1;
  mutable uint64_t layoutAtlasVersion_ = 0;
  mutable int layoutAlign_ = -1;
  mutable std::shared_ptr<Font> font_;
};

}  // namespace bf
