#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SdlInputBridge.h"
#include "platform/render/WindowFit.h"

namespace bf {

using Clock = std::chrono::steady_clock;

namespace {

// Before the window is shown its frame is unknown: a typical title bar, corrected once shown.
constexpr WindowFrame kGuessedFrame{32, 0, 0, 0};
// Moves and resizes this soon after opening are the window manager placing the window.
constexpr std::chrono::milliseconds kSettleTime{500};

std::vector<DesktopRect> UsableAreas() {
  std::vector<DesktopRect> areas;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Without a display's address SDL would only find a stand-in (and the Wayland client library
// would print its complaint): say so at once.
bool DisplayNamed() {
#ifdef __linux__
  return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
#else
  return true;
#endif
}

// The display named is the one tried: SDL would otherwise go on to Wayland (whose client library
// complains on the terminal) or to a stand-in when an X display cannot be reached.
void ChooseVideoDriver() {
#ifdef __linux__
  if (EnvSet("SDL_VIDEODRIVER")) return;
  const bool x11 = EnvSet("DISPLAY"), wayland = EnvSet("WAYLAND_DISPLAY");
  if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
#endif
}

// True when SDL found a real display, not one of its stand-ins for none (an offscreen or dummy
// driver), unless the user asked for that driver by name.
bool RealVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name(driver);
  if (name != "offscreen" && name != "dummy") return true;
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return wanted && name == wanted;
}

}  // namespace

struct Window::Impl {
  WindowSettings settings;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool open = false;
  bool videoInit = false;
  bool headless = false;
  bool closeRequested = false;
  bool noDisplay = false;
  bool vsync = true;
  bool vsyncWorks = false;
  int targetFrameRate = 60;
  int refreshRate = 60;
  // Last frame-rate settings seen on the world's clock; a change there is applied here.
  int seenVSyncCount = 1;
  int seenTargetFrameRate = 60;
  int drawableW = 0, drawableH = 0;
  int windowW = 0, windowH = 0;
  float renderScale = 1.0f;  // rendered size / drawable size (resolution requests)
  Clock::time_point lastPresent{};
  std::function<void()> onQuit;
  std::function<void(bool)> onPause;
  // The phone's background: minimised, or focus lost after it was had.
  bool focused = false, everFocused = false, minimised = false, background = false;
  Placement placement;
  bool playerPlaced = false;
  Clock::time_point settledAt{};

  void UpdateBackground() {
    const bool now = minimised || (everFocused && !focused);
    if (now == background) return;
    background = now;
    if (onPause) onPause(now);
  }

  void NotePlacement(bool byPlayer) {
    if (headless || !window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    Placement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    const bool changed = p.x != placement.x || p.y != placement.y || p.width != placement.width ||
                         p.height != placement.height;
    if (byPlayer && changed && Clock::now() >= settledAt) playerPlaced = true;
    placement = p;
  }

  // The window manager tells the frame it put around the window some moments after the window
  // shows: the window is fitted again once, with the real frame, when one arrives in time.
  bool fitPending = false;
  Clock::time_point fitUntil{};

  void FitToRealFrame() {
    if (!fitPending) return;
    if (Clock::now() > fitUntil) {
      fitPending = false;
      return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
      fitPending = false;  // this video driver cannot tell: the guess stays
      return;
    }
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;  // not known yet, or no frame
    fitPending = false;
    const DesktopRect r = FitWindow(UsableAreas(), {top, left, bottom, right}, settings.width, settings.height,
                                    settings.x, settings.y);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    if (w != r.w || h != r.h) SDL_SetWindowSize(window, r.w, r.h);
    if (x != r.x || y != r.y) SDL_SetWindowPosition(window, r.x, r.y);
    settledAt = Clock::now() + kSettleTime;
    NotePlacement(false);
    UpdateSizes();
  }

  // Rounded and at least 1, so a minimised or tiny window never yields an empty render target. A
  // drawable 1080 wide at scale 0.5 gives 540.
  int RenderW() const { return std::max(1, static_cast<int>(std::lround(drawableW * renderScale))); }
  int RenderH() const { return std::max(1, static_cast<int>(std::lround(drawableH * renderScale))); }

  // Reads both sizes because on a high-DPI screen the drawable has more pixels than the window has
  // points. Also needed after renderScale changes, since Screen holds the product.
  void UpdateSizes() {
    if (headless || !window) return;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    Screen::SetSize(RenderW(), RenderH());
  }

  void ApplyResolutionRequest() {
    int w = 0, h = 0;
    bool full = false;
    // Taking the request also in headless mode keeps it from staying pending.
    if (!Screen::TakeResolutionRequest(w, h, full)) return;
    if (headless) return;  // Screen already took the size
    // A desktop window keeps its size: the request lowers the rendering resolution instead,
    // which is what the phone build's request is for.
    if (drawableW > 0 && w > 0) renderScale = std::clamp(static_cast<float>(w) / drawableW, 0.1f, 1.0f);
    UpdateSizes();
  }

  // Without a context only the wish is stored, since SDL's swap interval belongs to the current
  // context.
  void SetSwapInterval(bool on) {
    vsync = on;
    if (!context) return;
    vsyncWorks = false;
    if (on) {
      // Adaptive first (late frames tear instead of halving the rate), then plain vsync.
      vsyncWorks = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
      SDL_GL_SetSwapInterval(0);
    }
  }

  // Reacts to changes of the world's values, not to the values themselves. A rate set through
  // SetVSync or SetTargetFrameRate therefore holds until the world's own setting next changes.
  void FollowWorldClock() {
    if (!World::HasCurrent()) return;
    const TimeState& t = World::Current().time;
    if (t.vSyncCount != seenVSyncCount) {
      seenVSyncCount = t.vSyncCount;
      SetSwapInterval(t.vSyncCount > 0);
    }
    if (t.targetFrameRate != seenTargetFrameRate) {
      seenTargetFrameRate = t.targetFrameRate;
      targetFrameRate = t.targetFrameRate;
    }
  }

  // Sleeps until one frame interval after the last present. At a refresh rate of 60 with vsync the
  // cap is 66 frames per second, about 15.2 ms; without vsync a target of 60 gives about 16.7 ms.
  void Pace() {
    // With vsync on the swap already waits; the cap a little above the refresh rate only bites
    // where vsync does nothing (a virtual display).
    double fps = vsync ? refreshRate * 1.1 : static_cast<double>(targetFrameRate);
    Clock::time_point now = Clock::now();
    // A zero lastPresent means no frame has been shown since Open, so there is nothing to wait
    // for. A rate of 0 or less turns the cap off.
    if (fps > 0 && lastPresent.time_since_epoch().count() != 0) {
      auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      Clock::time_point due = lastPresent + interval;
      if (due > now) {
        std::this_thread::sleep_until(due);
        // Counts from the due time, not from the actual wake-up, so that oversleeping does not add
        // up: waking 1 ms late makes the next wait 1 ms shorter.
        now = due;
      }
    }
    lastPresent = now;
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::VideoAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (!DisplayNamed()) return false;
  ChooseVideoDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool real = RealVideoDriver();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

namespace {
// Software GL allocates its binning memory for every frame and frees it after. With glibc's
// defaults the freed top of the heap went back to the system and was faulted in again on the
// next frame: a couple of hundred page faults a frame, a tenth of the frame's CPU time on two
// cores. Keeping a few megabytes of freed heap costs nothing a player would see.
void KeepFrameHeap() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
#endif
}
}  // namespace

bool Window::Open(const WindowSettings& s, std::string* error) {
  Close();
  Impl& m = *impl_;
  m.settings = s;
  m.closeRequested = false;
  m.headless = s.headless;
  m.targetFrameRate = s.targetFrameRate;
  m.vsync = s.vsync;
  m.renderScale = 1.0f;
  if (s.headless) {
    m.drawableW = m.windowW = s.width;
    m.drawableH = m.windowH = s.height;
    Screen::SetSize(s.width, s.height);
    m.open = true;
    return true;
  }
  auto fail = [&](const std::string& what) {
    std::string msg = what + ": " + SDL_GetError();
    if (error) *error = msg;
    Log::Error("Window: " + msg);
    Close();
    return false;
  };
  m.noDisplay = false;
  if (!DisplayNamed()) {
    m.noDisplay = true;
    if (error) *error = "no display found (DISPLAY is not set)";
    return false;
  }
  KeepFrameHeap();
  ChooseVideoDriver();
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    m.noDisplay = true;
    if (error) *error = std::string("no display found (") + SDL_GetError() + ")";
    return false;
  }
  m.videoInit = true;
  if (!RealVideoDriver()) {
    m.noDisplay = true;
    if (error) *error = std::string("no display (SDL found only its \"") + SDL_GetCurrentVideoDriver() + "\" stand-in)";
    Close();
    return false;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2: OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  // Shown once it has its context, then fitted to the frame the window manager gave it.
  flags |= SDL_WINDOW_HIDDEN;
  int x = s.x.value_or(SDL_WINDOWPOS_CENTERED), y = s.y.value_or(SDL_WINDOWPOS_CENTERED);
  int w = s.width, h = s.height;
  if (s.fitToDesktop) {
    const DesktopRect r = FitWindow(UsableAreas(), kGuessedFrame, s.width, s.height, s.x, s.y);
    x = r.x, y = r.y, w = r.w, h = r.h;
  }
  m.window = SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags);
  if (!m.window) return fail("cannot create the window");
  m.context = SDL_GL_CreateContext(m.window);
  if (!m.context) return fail("cannot create an OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(m.window, m.context);
  m.SetSwapInterval(s.vsync);
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(m.window);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    m.refreshRate = mode.refresh_rate;
  float ddpi = 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
  if (!s.hidden) {
    SDL_ShowWindow(m.window);
    m.fitPending = s.fitToDesktop;
    m.fitUntil = Clock::now() + std::chrono::seconds(2);
    m.FitToRealFrame();
  }
  m.focused = m.everFocused = m.minimised = m.background = false;
  m.playerPlaced = false;
  m.placement = {};
  m.NotePlacement(false);
  m.settledAt = Clock::now() + kSettleTime;
  m.open = true;
  m.lastPresent = {};
  m.UpdateSizes();
  return true;
}

// The context goes before its window, and both before the video subsystem. Each step checks its
// own handle, so this also cleans up a half-finished Open and may be called repeatedly.
void Window::Close() {
  Impl& m = *impl_;
  if (m.context) SDL_GL_DeleteContext(m.context);
  if (m.window) SDL_DestroyWindow(m.window);
  m.context = nullptr;
  m.window = nullptr;
  if (m.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m.videoInit = false;
  m.open = false;
}

bool Window::IsOpen() const { return impl_->open; }
bool Window::IsHeadless() const { return impl_->headless; }
bool Window::NoDisplay() const { return impl_->noDisplay; }

bool Window::PumpEvents() {
  Impl& m = *impl_;
  if (!m.open) return false;
  if (m.headless) {
    m.ApplyResolutionRequest();
    return !m.closeRequested;
  }
  InputScale scale;
  scale.x = m.windowW > 0 ? static_cast<float>(m.RenderW()) / m.windowW : 1.0f;
  scale.y = m.windowH > 0 ? static_cast<float>(m.RenderH()) / m.windowH : 1.0f;
  scale.width = static_cast<float>(m.RenderW());
  scale.height = static_cast<float>(m.RenderH());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      if (!m.closeRequested && m.onQuit) m.onQuit();
      m.closeRequested = true;
      continue;
    }
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F11) {
      if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!IsFullscreen());
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MOVED:
          m.NotePlacement(true);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          if (e.window.event == SDL_WINDOWEVENT_RESIZED) m.NotePlacement(true);
          m.UpdateSizes();
          scale.x = m.windowW > 0 ? static_cast<float>(m.RenderW()) / m.windowW : 1.0f;
          scale.y = m.windowH > 0 ? static_cast<float>(m.RenderH()) / m.windowH : 1.0f;
          scale.width = static_cast<float>(m.RenderW());
          scale.height = static_cast<float>(m.RenderH());
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          m.minimised = true;
          m.UpdateBackground();
          break;
        case SDL_WINDOWEVENT_RESTORED:
          m.minimised = false;
          m.UpdateBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m.focused = m.everFocused = true;
          m.UpdateBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ReleaseAllInput();
          m.focused = false;
          m.UpdateBackground();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          if (!m.closeRequested && m.onQuit) m.onQuit();
          m.closeRequested = true;
          break;
        default:
          break;
      }
      continue;
    }
    FeedInputEvent(e, scale);
  }
  m.FitToRealFrame();
  m.ApplyResolutionRequest();
  return !m.closeRequested;
}

void Window::Present() {
  Impl& m = *impl_;
  if (!m.open || m.headless) return;
  // Comes before the swap so that a changed swap interval already applies to it.
  m.FollowWorldClock();
  SDL_GL_SwapWindow(m.window);
  m.Pace();
}

// The clock is chosen once, so Open must come first. When frame returns false the loop ends
// without presenting that frame.
void Window::RunLoop(const std::function<bool(double)>& frame) {
  RealFrameClock real;
  FixedFrameClock fixed(1.0 / 60.0);
  FrameClock& clock = impl_->headless ? static_cast<FrameClock&>(fixed) : static_cast<FrameClock&>(real);
  while (PumpEvents()) {
    if (!frame(clock.NextFrameSeconds())) break;
    Present();
  }
}

void Window::RequestClose() { impl_->closeRequested = true; }
bool Window::CloseRequested() const { return impl_->closeRequested; }
void Window::SetQuitCallback(std::function<void()> f) { impl_->onQuit = std::move(f); }
void Window::SetPauseCallback(std::function<void(bool)> f) { impl_->onPause = std::move(f); }
void Window::SetVSync(bool on) { impl_->SetSwapInterval(on); }
bool Window::VSync() const { return impl_->vsync; }
void Window::SetTargetFrameRate(int fps) { impl_->targetFrameRate = fps; }
int Window::TargetFrameRate() const { return impl_->targetFrameRate; }
void Window::SetTitle(const std::string& t) {
  impl_->settings.title = t;
  if (impl_->window) SDL_SetWindowTitle(impl_->window, t.c_str());
}
void Window::SetSize(int w, int h) {
  if (impl_->headless) {
    impl_->drawableW = impl_->windowW = w;
    impl_->drawableH = impl_->windowH = h;
    Screen::SetSize(w, h);
    return;
  }
  if (impl_->window) {
    SDL_SetWindowSize(impl_->window, w, h);
    impl_->UpdateSizes();
  }
}
Window::Placement Window::WindowedPlacement() const { return impl_->placement; }
bool Window::PlayerPlaced() const { return impl_->playerPlaced; }

void Window::SetFullscreen(bool on) {
  Impl& m = *impl_;
  if (m.headless || !m.window || on == IsFullscreen()) return;
  if (SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Window: cannot switch full screen: ") + SDL_GetError());
    return;
  }
  m.UpdateSizes();
}

bool Window::IsFullscreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

int Window::DrawableWidth() const { return impl_->drawableW; }
int Window::DrawableHeight() const { return impl_->drawableH; }
int Window::RenderWidth() const { return impl_->headless ? impl_->drawableW : impl_->RenderW(); }
int Window::RenderHeight() const { return impl_->headless ? impl_->drawableH : impl_->RenderH(); }
float Window::PixelScale() const {
  return impl_->windowW > 0 ? static_cast<float>(impl_->drawableW) / impl_->windowW : 1.0f;
}

}  // namespace bf
