#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Graphic.h"
#include "platform/canvas/TextLayout.h"

namespace bf {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Plain text in the element's rectangle. Sizes are in canvas units; glyphs are rasterised for
// the pixel size they end up at.
class Label : public Graphic {
 public:
  std::string text;
  std::string font = "DejaVuSans";
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // Best fit: the largest size in [fontSizeMin, fontSizeMax] that fits the rectangle without
  // splitting a word.
  bool autoSize = false;
  float fontSizeMin = 10.0f;
  float fontSizeMax = 72.0f;

  Label() { raycastTarget = false; }

  void SetText(const std::string& t) { text = t; }
  const std::string& Text() const { return text; }

  void Populate(UiMeshBuilder& mesh, const ElementSpace& space) override;

  // The layout for a box (canvas units) at pixelScale, cached until something changes.
  const TextLayout& LayoutFor(Vec2 box, float pixelScale);
  // The size autoSize chose last (fontSize without it).
  float UsedFontSize() const { return usedSize_; }

 protected:
  // The runs to lay out at a given base size; rich text overrides this.
  virtual std::vector<TextRun> BuildRuns(float size) const;
  virtual std::string CacheKey() const { return text; }

 private:
  struct Cache {
    std::string key;
    std::string font;
    Vec2 box{-1.0f};
    float pixelScale = -1.0f;
    float fontSize = -1.0f;
    Color color{-1.0f};
    float lineSpacing = -1.0f;
    int settings = -1;
    uint64_t versions = 0;
    std::vector<std::shared_ptr<Font>> fonts;  // whose atlases the quads point into
    TextLayout layout;
  };
  static uint64_t FontVersions(const std::vector<std::shared_ptr<Font>>& fonts);
  TextLayoutSettings Settings(Vec2 box, float pixelScale) const;
  Cache cache_;
  float usedSize_ = 0.0f;
};

}  // namespace bf
