#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bf {

struct WindowSettings {
  std::string title = "Balloon Flight";
  int width = 540;   // in screen points; the drawable may hold more pixels on high-DPI screens
  int height = 960;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  int targetFrameRate = 60;  // frames per second when vsync is off; <= 0: as fast as possible
  bool hidden = false;       // a window that is never shown (tests, benchmarks)
  // Scale width x height down, keeping the shape, until the window with its title bar fits the
  // desktop's usable area (panels left out); an exact size when off.
  bool fitToDesktop = false;
  // Where the window's own area opens; unset, or off the usable area when fitting: centred.
  std::optional<int> x, y;
  // No window, no GL, no SDL video: the loop just runs frames. Screen keeps width x height.
  bool headless = false;
};

// The game's window with its OpenGL 3.3 core context, the event pump and the frame pacing.
// Window events keep Screen's size current and apply Screen's resolution requests; the pointer,
// touches and keys go to Input (Escape also as the "back" key); closing asks the quit callback.
// F11 toggles full screen.
// The frame rate settings of the current world's clock (targetFrameRate, vSyncCount) take effect
// at every Present.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window (or sets up the headless stand-in). On failure returns false with a reason.
  bool Open(const WindowSettings& settings, std::string* error = nullptr);
  void Close();
  bool IsOpen() const;
  bool IsHeadless() const;
  // The last Open failed for want of a display (none named, or SDL found only a stand-in).
  bool NoDisplay() const;
  // True when a window could be opened here (a display is reachable). Touches SDL video.
  static bool VideoAvailable();

  // Reads the pending events; returns false once closing was asked for (the window's close
  // button, or RequestClose).
  bool PumpEvents();
  // Shows the frame drawn into the context and waits to keep the frame rate.
  void Present();
  // The platform's loop: pump, frame, present, until frame returns false or the window closes.
  // frame gets the real seconds since the previous frame (a fixed 1/60 headless).
  void RunLoop(const std::function<bool(double realSeconds)>& frame);
  void RequestClose();
  bool CloseRequested() const;

  void SetQuitCallback(std::function<void()> onQuit);
  // Minimised or left for another window (the phone's background: true), and back (false).
  void SetPauseCallback(std::function<void(bool paused)> onPause);

  // The window's place and size in screen points as last seen while it was neither full screen,
  // maximised nor minimised.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Placement WindowedPlacement() const;
  // True once the player has moved or resized the window (not the placement at opening).
  bool PlayerPlaced() const;
  void SetFullscreen(bool on);
  bool IsFullscreen() const;

  void SetVSync(bool on);
  bool VSync() const;
  void SetTargetFrameRate(int fps);
  int TargetFrameRate() const;
  void SetTitle(const std::string& title);
  void SetSize(int width, int height);  // in screen points

  // Size of the drawable in pixels, and the size the scene is rendered at (smaller after a
  // resolution request; the renderer scales it up to the drawable).
  int DrawableWidth() const;
  int DrawableHeight() const;
  int RenderWidth() const;
  int RenderHeight() const;
  // Drawable pixels per screen point (2 on a typical high-DPI screen).
  float PixelScale() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bf
