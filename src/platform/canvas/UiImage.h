#pragma once
#include <memory>
#include <vector>

#include "platform/canvas/DrawList.h"
#include "platform/canvas/Graphic.h"

namespace bf {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// fillOrigin: Horizontal 0 left, 1 right. Vertical 0 bottom, 1 top. Radial90: the corner
// 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180: the edge 0 bottom, 1 left,
// 2 top, 3 right. Radial360: the edge the sweep starts at, 0 bottom, 1 right, 2 top, 3 left.

// A picture or a plain colour rectangle. Filled images show the fraction fillAmount of the
// rectangle (gauges, countdowns); sliced images keep the sprite's borders unstretched.
class UiImage : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;  // nullptr: solid colour
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }

  void Populate(UiMeshBuilder& mesh, const ElementSpace& space) override;

  // The filled region as a polygon (a convex fan, centre first) in the frame of `rect`, with
  // matching texture coordinates inside `uv`. Empty when nothing shows.
  static void FillPolygon(const UiRect& rect, const Vec4& uv, FillMethod method, int origin, float amount,
                          bool clockwise, std::vector<Vec2>& points, std::vector<Vec2>& uvs);

 private:
  UiRect DrawRect(const UiRect& r) const;
};

}  // namespace bf
