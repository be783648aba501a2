#include "platform/render/WindowFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace bf {
namespace {

struct FitCase {
  std::string name;
  std::vector<DesktopRect> usable;
  WindowFrame frame;
  int w, h;
  std::optional<int> x, y;
  DesktopRect expected;
};

TEST(WindowFit, SizeAndPlace) {
  const DesktopRect laptop{0, 27, 1366, 741};  // 1366x768 under a 27-row top panel
  const DesktopRect fullHd{0, 0, 1920, 1040};  // 1920x1080 over a 40-row bottom panel
  const WindowFrame titleBar{37, 1, 1, 1};
  const std::vector<FitCase> cases = {
      // 741 - 38 = 703 rows for the window: 9:16 at that height, centred under the panel.
      {"laptop, default", {laptop}, titleBar, 540, 960, {}, {}, {485, 64, 395, 703}},
      {"full HD, default fits as it is", {fullHd}, titleBar, 540, 960, {}, {}, {690, 58, 540, 960}},
      {"no frame known", {laptop}, {}, 540, 960, {}, {}, {475, 27, 416, 741}},
      {"kept place inside", {fullHd}, titleBar, 400, 700, 100, 200, {100, 200, 400, 700}},
      // The title bar would be above the usable area's top edge.
      {"kept place under the panel's edge", {laptop}, titleBar, 300, 500, 10, 40, {533, 165, 300, 500}},
      {"kept place off every screen", {laptop}, titleBar, 300, 500, 3000, 3000, {533, 165, 300, 500}},
      {"kept size too big: fitted, centred", {laptop}, titleBar, 900, 1600, 0, 30, {485, 64, 395, 703}},
      {"wide window on a tall room", {{0, 0, 800, 1200}}, {}, 1600, 900, {}, {}, {0, 375, 800, 450}},
      // The second display holds the kept place: it stays there.
      {"second display", {fullHd, {1920, 0, 1280, 1024}}, titleBar, 540, 900, 2200, 60, {2200, 60, 540, 900}},
      // A kept place on the second display with a size that fits only the first: fitted there.
      {"second display, fitted", {fullHd, {1920, 0, 1280, 1024}}, titleBar, 540, 1000, 2200, 60,
       {2294, 37, 532, 986}},
      {"no displays known", {}, titleBar, 540, 960, {}, {}, {0, 0, 540, 960}},
  };
  for (const FitCase& c : cases) {
    const DesktopRect r = FitWindow(c.usable, c.frame, c.w, c.h, c.x, c.y);
    EXPECT_EQ(r, c.expected) << c.name << ": got " << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
    if (c.usable.empty()) continue;
    // Whatever the case, the framed window lies inside one usable area.
    const DesktopRect framed{r.x - c.frame.left, r.y - c.frame.top, r.w + c.frame.left + c.frame.right,
                             r.h + c.frame.top + c.frame.bottom};
    bool inside = false;
    for (const DesktopRect& u : c.usable) inside = inside || u.Contains(framed);
    EXPECT_TRUE(inside) << c.name;
  }
}

}  // namespace
}  // namespace bf
