/*
 * Turns tagged text into the runs a Label lays out, one TextRun for each span ParseRichText
 * returns, with the tag's font, size and colour resolved against the label's own.
 */
#include "platform/canvas/RichLabel.h"

#include "platform/canvas/Font.h"
#include "platform/canvas/RichText.h"
#include "platform/canvas/Sprites.h"

namespace bf {

// The sprite count is part of the key because it decides which sprite tags become images and which
// stay text.
std::string RichLabel::CacheKey() const { return text + '\x1f' + std::to_string(spriteSet.size()); }

std::vector<TextRun> RichLabel::BuildRuns(float size) const {
  std::vector<TextRun> runs;
  auto regular = Font::Get(font);
  if (!regular) regular = Font::Default();
  auto bold = Font::Get(boldFont);
  if (!bold) bold = regular;
  for (const RichSpan& s : ParseRichText(text)) {
    TextRun r;
    // At a base size of 36, a 50% tag gives 36 * 0.5 = 18, while an absolute 20 gives 20 * 1.
    r.size = (s.size > 0 ? s.size : size) * s.sizeScale;
    // Tagged colours replace the label's colour but still fade with its alpha.
    r.color = s.hasColor ? Color(s.color.r, s.color.g, s.color.b, s.color.a * color.a) : color;
    r.font = s.bold ? bold : regular;
    if (s.isSprite) {
      std::shared_ptr<Sprite> sp;
      if (spriteSet.empty()) {
        if (s.spriteIndex == 0) sp = Sprites::Coin();
      } else if (s.spriteIndex < static_cast<int>(spriteSet.size())) {
        sp = spriteSet[static_cast<size_t>(s.spriteIndex)];
      }
      if (sp) {
        r.sprite = sp;
        r.sourceText = s.text;
        // White, so neither the label's colour nor a colour tag is passed on to the sprite; only
        // the label's alpha is.
        r.color = Color(1, 1, 1, color.a);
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

}  // namespace bf
