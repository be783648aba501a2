#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

// One piece of parsed rich text: text in one style, or an inline sprite.
struct RichSpan {
  bool isSprite = false;
  int spriteIndex = -1;
  std::string text;      // the text, or for a sprite the tag it came from
  bool hasColor = false;
  Color color{1.0f};
  bool bold = false;
  float size = 0.0f;     // 0: the label's size
  float sizeScale = 1.0f;  // from percent sizes
  bool operator==(const RichSpan&) const = default;
};

// Parses the tags <sprite index=N> (also <sprite=N>), <color=#rgb|#rrggbb|#rrggbbaa|name>,
// </color>, <b>, </b>, <size=N>, <size=N%>, </size>, <i>, <u> (accepted, not drawn) and <br>.
// Anything else in angle brackets, malformed tags included, stays as literal text.
std::vector<RichSpan> ParseRichText(std::string_view text);
// The text without tags, sprites as U+FFFC; for tests and measuring.
std::string StripRichText(std::string_view text);
bool ParseColorText(std::string_view s, Color& out);

}  // namespace bf
