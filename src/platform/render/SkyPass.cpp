// The sky: a gradient straight up the screen, so it depends only on its two colours and the
// frame's size. Drawn once into a picture of its own and copied in under each frame: drawn
// behind the scene every frame, software GL ran its shader and depth test on every pixel of the
// screen, a quarter of the frame's work; the copy costs about two thirds of that.
#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

void RenderSystem::Impl::CopySky(const Color& top, const Color& bottom) {
  const bool sized = skyFbo && skyW == frameW && skyH == frameH;
  if (!sized) {
    if (!skyFbo) {
      glGenFramebuffers(1, &skyFbo);
      glGenTextures(1, &skyTex);
    }
    skyW = frameW;
    skyH = frameH;
    glBindTexture(GL_TEXTURE_2D, skyTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, skyW, skyH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyTex, 0);
  }
  if (!sized || !skyValid || top != skyTop || bottom != skyBottom) {
    // The frame's uniforms carry the colours; the dither follows the pixel, so the copy matches
    // a sky drawn in place pixel for pixel.
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo);
    glViewport(0, 0, skyW, skyH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    skyValid = true;
    skyTop = top;
    skyBottom = bottom;
  }
  // Mesa 22's llvmpipe copies this as a textured quad (in whatever layout the picture is kept),
  // still cheaper than the sky's own shader and depth test over the whole screen.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, skyFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, skyW, skyH, 0, 0, frameW, frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, frameW, frameH);
  ++stats.drawCalls;
}

}  // namespace bf
