#include "platform/render/TextLabel3D.h"

#include "platform/canvas/Font.h"
#include "platform/core/SceneObject.h"

namespace bf {

TextLabel3D::TextLabel3D(const TextLabel3D& o)
    : Component(o),
      text(o.text),
      fontName(o.fontName),
      characterSize(o.characterSize),
      color(o.color),
      alignment(o.alignment),
      verticalAlignment(o.verticalAlignment),
      shadow(o.shadow),
      shadowColor(o.shadowColor),
      shadowOffset(o.shadowOffset),
      shadowDepth(o.shadowDepth),
      pixelsPerUnit(o.pixelsPerUnit) {}

std::shared_ptr<Font> TextLabel3D::GetFont() const {
  if (!font_ || layoutFontName_ != fontName) {
    font_ = fontName.empty() ? Font::Default() : Font::Get(fontName);
    layoutFontName_ = fontName;
    layoutSize_ = -1;
  }
  return font_;
}

const TextLayout& TextLabel3D::Layout() const {
  std::shared_ptr<Font> font = GetFont();
  if (!font) {
    layout_ = TextLayout{};
    return layout_;
  }
  int align = static_cast<int>(alignment) * 4 + static_cast<int>(verticalAlignment);
  // Laying out may add glyphs and so move the atlas on; lay out again until it holds still.
  for (int attempt = 0; attempt < 3; ++attempt) {
    uint64_t version = font->Atlas() ? font->Atlas()->version : 0;
    if (layoutText_ == text && layoutSize_ == characterSize && layoutAtlasVersion_ == version && layoutAlign_ == align)
      break;
    TextLayoutSettings s;
    s.hAlign = alignment;
    s.vAlign = verticalAlignment;
    s.wrap = false;
    s.pixelScale = pixelsPerUnit;
    layout_ = font->Layout(text, characterSize, s, Color(1));
    layoutText_ = text;
    layoutSize_ = characterSize;
    layoutAlign_ = align;
    layoutAtlasVersion_ = font->Atlas() ? font->Atlas()->version : 0;
  }
  return layout_;
}

void TextLabel3D::OnEnable() { EnabledList<TextLabel3D>::Add(this, slot_, &Owner()->GetWorld()); }
void TextLabel3D::OnDisable() { EnabledList<TextLabel3D>::Remove(slot_); }
TextLabel3D::~TextLabel3D() { EnabledList<TextLabel3D>::Remove(slot_); }

}  // namespace bf
