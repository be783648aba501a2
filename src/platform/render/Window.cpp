#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SdlInputBridge.h"

namespace bf {

using Clock = std::chrono::steady_clock;

struct Window::Impl {
  WindowSettings settings;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool open = false;
  bool videoInit = false;
  bool headless = false;
  bool closeRequested = false;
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

  int RenderW() const { return std::max(1, static_cast<int>(std::lround(drawableW * renderScale))); }
  int RenderH() const { return std::max(1, static_cast<int>(std::lround(drawableH * renderScale))); }

  void UpdateSizes() {
    if (headless || !window) return;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
    Screen::SetSize(RenderW(), RenderH());
  }

  void ApplyResolutionRequest() {
    int w = 0, h = 0;
    bool full = false;
    if (!Screen::TakeResolutionRequest(w, h, full)) return;
    if (headless) return;  // Screen already took the size
    // A desktop window keeps its size: the request lowers the rendering resolution instead,
    // which is what the phone build's request is for.
    if (drawableW > 0 && w > 0) renderScale = std::clamp(static_cast<float>(w) / drawableW, 0.1f, 1.0f);
    UpdateSizes();
  }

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

  void Pace() {
    // With vsync on the swap already waits; the cap a little above the refresh rate only bites
    // where vsync does nothing (a virtual display).
    double fps = vsync ? refreshRate * 1.1 : static_cast<double>(targetFrameRate);
    Clock::time_point now = Clock::now();
    if (fps > 0 && lastPresent.time_since_epoch().count() != 0) {
      auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      Clock::time_point due = lastPresent + interval;
      if (due > now) {
        std::this_thread::sleep_until(due);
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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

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
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no video: ") + SDL_GetError();
    return false;
  }
  m.videoInit = true;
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
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  m.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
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
  m.open = true;
  m.lastPresent = {};
  m.UpdateSizes();
  return true;
}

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
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          m.UpdateSizes();
          scale.x = m.windowW > 0 ? static_cast<float>(m.RenderW()) / m.windowW : 1.0f;
          scale.y = m.windowH > 0 ? static_cast<float>(m.RenderH()) / m.windowH : 1.0f;
          scale.width = static_cast<float>(m.RenderW());
          scale.height = static_cast<float>(m.RenderH());
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (m.onPause) m.onPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (m.onPause) m.onPause(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ReleaseAllInput();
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
  m.ApplyResolutionRequest();
  return !m.closeRequested;
}

void Window::Present() {
  Impl& m = *impl_;
  if (!m.open || m.headless) return;
  m.FollowWorldClock();
  SDL_GL_SwapWindow(m.window);
  m.Pace();
}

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
int Window::DrawableWidth() const { return impl_->drawableW; }
int Window::DrawableHeight() const { return impl_->drawableH; }
int Window::RenderWidth() const { return impl_->headless ? impl_->drawableW : impl_->RenderW(); }
int Window::RenderHeight() const { return impl_->headless ? impl_->drawableH : impl_->RenderH(); }
float Window::PixelScale() const {
  return impl_->windowW > 0 ? static_cast<float>(impl_->drawableW) / impl_->windowW : 1.0f;
}

}  // namespace bf
