#pragma once

namespace bf {

// Size of the drawable area in pixels. The window keeps it current; headless runs keep the size
// they were started with. Resolution requests are recorded for the window to apply.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void SetSize(int width, int height);  // called by the window / headless backend
  static void SetDpi(float dpi);
  // Asks for a new rendering resolution (the window applies it at its next frame).
  static void SetResolution(int width, int height, bool fullScreen);
  static bool TakeResolutionRequest(int& width, int& height, bool& fullScreen);
  static bool FullScreen();
};

}  // namespace bf
