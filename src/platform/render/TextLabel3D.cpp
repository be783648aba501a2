/*
 * Lays out a label's rich text for drawing in the world and keeps the result until an input to it
 * changes. Layout() finds the fonts and sprites, compares the current text, size, alignment and
 * atlas versions with those of the stored layout, and calls BuildRuns and LayoutText only on a
 * difference. The caches are mutable so that this can happen inside const calls, which makes
 * Layout() and GetFont() writers of shared state despite their signature. Setting layoutSize_ to
 * -1 is the common way to mark the layout stale.
 */
#include "platform/render/TextLabel3D.h"

#include "platform/canvas/Font.h"
#include "platform/canvas/RichText.h"
#include "platform/canvas/Sprites.h"
#include "platform/core/SceneObject.h"

namespace bf {

namespace {

uint64_t AtlasVersion(const Font* f) { return f && f->Atlas() ? f->Atlas()->version : 0; }

}  // namespace

// Copies the settings only. The registry slot must stay this object's own, and the caches keep
// their defaults, so the copy resolves its fonts and sprites and lays out at its first Layout().
TextLabel3D::TextLabel3D(const TextLabel3D& o)
    : Component(o),
      text(o.text),
      fontName(o.fontName),
      boldFontName(o.boldFontName),
      sprites(o.sprites),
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
  // A lookup that gave no font is tried again on the next call, because font_ is still null then.
  if (!font_ || layoutFontName_ != fontName) {
    font_ = fontName.empty() ? Font::Default() : Font::Get(fontName);
    layoutFontName_ = fontName;
    layoutSize_ = -1;
  }
  return font_;
}

// Besides returning the runs this sets layoutUsesBold_ and may load bold_, both of which Layout()
// reads afterwards to decide whether the bold atlas counts.
std::vector<TextRun> TextLabel3D::BuildRuns(const std::shared_ptr<Font>& regular) const {
  std::vector<TextRun> runs;
  layoutUsesBold_ = false;
  for (const RichSpan& s : ParseRichText(text)) {
    TextRun r;
    // With characterSize 2, a span without its own size but with sizeScale 0.5 gets 2 * 0.5 = 1.
    r.size = (s.size > 0 ? s.size : characterSize) * s.sizeScale;
    // White unless tagged: the renderer multiplies by the label's colour, which may change
    // every frame without a new layout.
    r.color = s.hasColor ? s.color : Color(1.0f);
    r.font = regular;
    if (s.bold) {
      if (!bold_ || boldName_ != boldFontName) {
        bold_ = Font::Get(boldFontName);
        boldName_ = boldFontName;
      }
      // Without a bold font the run keeps the regular one, so the text still shows.
      if (bold_) {
        r.font = bold_;
        layoutUsesBold_ = true;
      }
    }
    if (s.isSprite) {
      std::shared_ptr<Sprite> sp;
      if (s.spriteIndex < static_cast<int>(spriteSet_.size())) sp = spriteSet_[static_cast<size_t>(s.spriteIndex)];
      if (sp) {
        r.sprite = std::move(sp);
        r.sourceText = s.text;
        r.color = Color(1.0f);
      } else {
        r.text = s.text;  // no such sprite: show what was asked for
      }
    } else {
      r.text = s.text;
    }
    runs.push_back(std::move(r));
  }
  return runs;
}

const TextLayout& TextLabel3D::Layout() const {
  std::shared_ptr<Font> font = GetFont();
  if (!font) {
    layout_ = TextLayout{};
    return layout_;
  }
  if (!spritesResolved_ || spriteNames_ != sprites) {
    // Resolved once per change of the list: a missing file is reported once, not every frame.
    spriteSet_.clear();
    if (sprites.empty()) {
      spriteSet_.push_back(Sprites::Coin());
    } else {
      for (const std::string& name : sprites) spriteSet_.push_back(name.empty() ? nullptr : Sprites::Load(name));
    }
    spriteNames_ = sprites;
    spritesResolved_ = true;
    layoutSize_ = -1;
  }
  // Packs both alignments into one number to compare: values 1 and 2 give 1 * 4 + 2 = 6. Pairs
  // stay distinct as long as the vertical value is below 4.
  int align = static_cast<int>(alignment) * 4 + static_cast<int>(verticalAlignment);
  // Laying out may add glyphs and so move the atlas on; lay out again until it holds still.
  for (int attempt = 0; attempt < 3; ++attempt) {
    uint64_t version = AtlasVersion(font.get());
    uint64_t boldVersion = layoutUsesBold_ ? AtlasVersion(bold_.get()) : 0;
    if (layoutText_ == text && layoutSize_ == characterSize && layoutAtlasVersion_ == version &&
        layoutBoldAtlasVersion_ == boldVersion && layoutAlign_ == align &&
        (!layoutUsesBold_ || boldName_ == boldFontName))
      break;
    TextLayoutSettings s;
    s.hAlign = alignment;
    s.vAlign = verticalAlignment;
    s.wrap = false;
    s.pixelScale = pixelsPerUnit;
    layout_ = LayoutText(BuildRuns(font), s);
    layoutText_ = text;
    layoutSize_ = characterSize;
    layoutAlign_ = align;
    layoutAtlasVersion_ = AtlasVersion(font.get());
    layoutBoldAtlasVersion_ = layoutUsesBold_ ? AtlasVersion(bold_.get()) : 0;
  }
  return layout_;
}

void TextLabel3D::OnEnable() { EnabledList<TextLabel3D>::Add(this, slot_, &Owner()->GetWorld()); }
void TextLabel3D::OnDisable() { EnabledList<TextLabel3D>::Remove(slot_); }
// Removes the slot here too, so that the list keeps no pointer to a label destroyed while enabled.
TextLabel3D::~TextLabel3D() { EnabledList<TextLabel3D>::Remove(slot_); }

}  // namespace bf
