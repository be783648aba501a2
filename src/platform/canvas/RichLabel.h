#pragma once
#include <memory>
#include <vector>

#include "platform/canvas/DrawList.h"
#include "platform/canvas/Label.h"

namespace bf {

// A label that understands rich-text tags (see ParseRichText). <sprite index=N> draws sprite N
// of spriteSet inline; an empty set means the generated coin icon as sprite 0. A sprite index
// outside the set shows the tag as text.
class RichLabel : public Label {
 public:
  std::vector<std::shared_ptr<Sprite>> spriteSet;
  std::string boldFont = "DejaVuSans-Bold";

 protected:
  std::vector<TextRun> BuildRuns(float size) const override;
  std::string CacheKey() const override;
};

}  // namespace bf
