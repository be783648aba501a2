// The sky: a gradient straight up the screen, so it depends only on its two colours and the
// frame's size. Drawn once into a picture of its own and copied in under each frame: drawn
// behind the scene every frame, software GL ran its shader and depth test on every pixel of the
// screen, a quarter of the frame's work.
//
// The copy is kept a plain copy of rows for software GL (Mesa's llvmpipe otherwise draws it as
// a textured quad over the screen, as dear as the shader it replaced): the picture has the
// target's pixel layout, and for the window, whose rows Mesa keeps top first, it is drawn
// upside down and blitted flipped back. It is issued before anything else of the frame, so the
// copy finds no pass in flight to wait for.
#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

void RenderSystem::Impl::CopySky(const Color& top, const Color& bottom, const FrameUniforms& u) {
#ifdef __EMSCRIPTEN__
  const bool flip = false;  // a browser's GL has no such layout to match
#else
  const bool flip = direct;  // the window's layout: blue first, drawn upside down
#endif
  const bool sized = skyFbo && skyW == frameW && skyH == frameH && skyFlipped == flip;
  if (!sized) {
    if (!skyFbo) {
      glGenFramebuffers(1, &skyFbo);
      glGenTextures(1, &skyTex);
    }
    skyW = frameW;
    skyH = frameH;
    skyFlipped = flip;
    glBindTexture(GL_TEXTURE_2D, skyTex);
#ifndef __EMSCRIPTEN__
    if (flip) {
      // Unsized with blue-first data: Mesa keeps it blue first, as the window is.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, skyW, skyH, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    } else
#endif
    {
      // The off-screen target's layout.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, skyW, skyH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, skyTex, 0);
  }
  if (!sized || !skyValid || top != skyTop || bottom != skyBottom) {
    // The frame's uniforms carry the colours and the size; the dither follows the window's
    // pixel, so the copy matches a sky drawn in place pixel for pixel.
    UploadFrameUniforms(u);
    glBindFramebuffer(GL_FRAMEBUFFER, skyFbo);
    glViewport(0, 0, skyW, skyH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    glUniform1f(skyFlipLocation, flip ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    skyValid = true;
    skyTop = top;
    skyBottom = bottom;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, skyFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, skyW, skyH, 0, flip ? frameH : 0, frameW, flip ? 0 : frameH, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, frameW, frameH);
  ++stats.drawCalls;
}

}  // namespace bf
