// The interface draw list over the finished scene, batch by batch with clipping.
#include <algorithm>
#include <cmath>

#include "platform/canvas/DrawList.h"
#include "platform/render/RenderImpl.h"

namespace bf {

using namespace render_detail;

void RenderSystem::Impl::DrawInterface(const DrawList2D& list, int h) {
  if (list.batches.empty() || list.vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(uiVao);
  uiVerts.Upload(list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
  uiIndices.Upload(list.indices.data(), list.indices.size() * sizeof(uint32_t));
  glActiveTexture(GL_TEXTURE0);
  int mode = -1;
  bool scissor = false;
  const size_t n = list.batches.size();
  for (size_t i = 0; i < n; ++i) {
    const UiBatch& b = list.batches[i];
    if (b.indexCount == 0 || static_cast<size_t>(b.firstIndex) + b.indexCount > list.indices.size()) continue;
    // Neighbours with the same image, mode and clip whose indices follow on go in one draw: a
    // screen of panels and labels is mostly such runs, and each draw costs software GL dearly.
    size_t count = b.indexCount;
    while (i + 1 < n) {
      const UiBatch& next = list.batches[i + 1];
      if (next.image != b.image || next.alphaIsCoverage != b.alphaIsCoverage || next.clip != b.clip ||
          next.firstIndex != b.firstIndex + count || static_cast<size_t>(next.firstIndex) + next.indexCount > list.indices.size())
        break;
      count += next.indexCount;
      ++i;
    }
    int want = !b.image ? 0 : (b.alphaIsCoverage ? 2 : 1);
    if (want != mode) {
      glUseProgram(uiPrograms[want]);
      mode = want;
    }
    if (b.image) glBindTexture(GL_TEXTURE_2D, TextureFor(b.image));
    if (b.clip.z > 0) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      int x = static_cast<int>(std::floor(b.clip.x)), y = static_cast<int>(std::floor(b.clip.y));
      int cw = static_cast<int>(std::ceil(b.clip.z)), ch = static_cast<int>(std::ceil(b.clip.w));
      glScissor(x, h - (y + ch), std::max(cw, 0), std::max(ch, 0));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    ++stats.interfaceBatches;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace bf
