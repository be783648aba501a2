// The renderer's public face: set-up on the first frame, the interface source, read-back and
// screenshots. The passes are in the files RenderImpl.h names.
#include "platform/render/RenderSystem.h"

#include <stb_image_write.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/RenderImpl.h"
#include "platform/render/Window.h"

namespace bf {

using namespace render_detail;

RenderSystem::RenderSystem(Window* window) : impl_(std::make_unique<Impl>()) { impl_->window = window; }

RenderSystem::~RenderSystem() {
  if (impl_->window && impl_->window->IsOpen() && !impl_->window->IsHeadless()) impl_->Release();
}

void RenderSystem::Render() {
  Impl& m = *impl_;
  if (!m.window || !m.window->IsOpen() || m.window->IsHeadless()) return;
  if (!m.tried) {
    m.ready = m.Init();
    if (!m.ready) Log::Error("Render: renderer unavailable; frames stay empty");
  }
  if (!m.ready) return;
  m.Frame();
}

void RenderSystem::SetInterfaceSource(std::function<const DrawList2D*()> source) { impl_->uiSource = std::move(source); }
void RenderSystem::SetInterfaceDrawList(const DrawList2D* list) {
  impl_->uiSource = nullptr;
  impl_->uiFixed = list;
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& m = *impl_;
  if (!m.ready || !m.frameRendered) return false;
  // The window's back buffer is gone after the swap, so draw the frame again (same state, same
  // picture) and read it before anything presents it.
  m.Frame();
  if (!m.frameRendered) return false;
  width = m.frameW;
  height = m.frameH;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.target);
  if (m.direct) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom to top; images run top to bottom.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The window shows the frame opaque whatever the blending left in alpha.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Log::Error("Screenshot: no rendered frame to save to " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    Log::Error("Screenshot: cannot write " + path);
    return false;
  }
  Log::Info("Screenshot: " + path);
  return true;
}

void RenderSystem::Finish() {
  if (impl_->ready) glFinish();
}

bool RenderSystem::HasDevice() const { return impl_->ready; }
const RenderStats& RenderSystem::Stats() const { return impl_->stats; }

}  // namespace bf
