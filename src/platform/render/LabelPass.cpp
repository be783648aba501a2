// 3D labels: glyph and sprite quads of every visible label, far to near, one draw per image.
#include <algorithm>

#include "platform/canvas/Font.h"
#include "platform/render/RenderImpl.h"
#include "platform/render/TextLabel3D.h"

namespace bf {

using namespace render_detail;

void RenderSystem::Impl::DrawText(const Vec3& camPos, const Vec3& camFwd) {
  textData.clear();
  textRuns.clear();
  textOrder.clear();
  World* world = CurrentWorld();
  for (TextLabel3D* label : EnabledList<TextLabel3D>::Items()) {
    if (label->RegistrySlotRef().world != world || label->text.empty()) continue;
    const Mat4& m = label->GetTransform().LocalToWorld();
    // Off-screen labels (most metre tiles of a level) cost nothing.
    float reach = label->characterSize * static_cast<float>(label->text.size()) *
                  std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), 1e-6f});
    if (InFrustum(Vec3(m[3]), reach)) textOrder.emplace_back(glm::dot(Vec3(m[3]) - camPos, camFwd), label);
  }
  // Far to near: labels blend without writing depth, so a shadow copy standing behind its label
  // must go first or it darkens the label.
  std::sort(textOrder.begin(), textOrder.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second->RegistrySlotRef().index < b.second->RegistrySlotRef().index;
  });
  for (const auto& [depth, label] : textOrder) {
    const Mat4& m = label->GetTransform().LocalToWorld();
    const TextLayout& layout = label->Layout();
    if (layout.quads.empty()) continue;
    // Layout space is y down from the text's top-left; the label's plane is y up, anchored by
    // the alignment.
    float ax = layout.size.x * (label->alignment == TextHAlign::Left ? 0.0f
                                : label->alignment == TextHAlign::Center ? 0.5f : 1.0f);
    float ay = layout.size.y * (label->verticalAlignment == TextVAlign::Top ? 0.0f
                                : label->verticalAlignment == TextVAlign::Middle ? 0.5f : 1.0f);
    float em = label->characterSize;
    for (int pass = label->shadow ? 0 : 1; pass < 2; ++pass) {
      Vec3 shift = pass == 0 ? Vec3(label->shadowOffset * em, label->shadowDepth * em) : Vec3(0);
      for (const TextQuad& q : layout.quads) {
        if (!q.image) continue;
        if (textRuns.empty() || textRuns.back().image != q.image.get())
          textRuns.push_back(GlyphRun{q.image.get(), q.image, textData.size(), 0, false});
        // Sprites take the shadow colour too; the shader multiplies in their own colours, which
        // keeps a dark shadow dark.
        Color c = pass == 0 ? label->shadowColor : label->color * q.color;
        auto corner = [&](float x, float y, float u, float v) {
          Vec3 local(x - ax + shift.x, -(y - ay) + shift.y, shift.z);
          Vec3 w(m * Vec4(local, 1.0f));
          textData.push_back(TextVertex{{w.x, w.y, w.z}, {u, v}, {c.r, c.g, c.b, c.a}});
        };
        corner(q.min.x, q.min.y, q.uv.x, q.uv.y);
        corner(q.max.x, q.min.y, q.uv.z, q.uv.y);
        corner(q.max.x, q.max.y, q.uv.z, q.uv.w);
        corner(q.min.x, q.min.y, q.uv.x, q.uv.y);
        corner(q.max.x, q.max.y, q.uv.z, q.uv.w);
        corner(q.min.x, q.max.y, q.uv.x, q.uv.w);
        textRuns.back().count += 6;
        ++stats.textQuads;
      }
    }
  }
  if (textData.empty()) return;
  glBindVertexArray(textVao);
  textVerts.Upload(textData.data(), textData.size() * sizeof(TextVertex));
  glUseProgram(textProgram);
  glActiveTexture(GL_TEXTURE0);
  // Labels usually sit on a surface: pull them toward the camera so they never fight it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  // One draw per image: inline sprites alternate with the glyphs of every label, and a texture
  // switch per label would cost a draw per tile. Far-to-near order holds within each image;
  // glyphs and sprites of one label sit side by side, so their mutual order does not show.
  for (size_t i = 0; i < textRuns.size(); ++i) {
    if (textRuns[i].drawn) continue;
    textFirsts.clear();
    textCounts.clear();
    for (size_t j = i; j < textRuns.size(); ++j) {
      GlyphRun& run = textRuns[j];
      if (run.drawn || run.image != textRuns[i].image) continue;
      run.drawn = true;
      textFirsts.push_back(static_cast<GLint>(run.first));
      textCounts.push_back(static_cast<GLsizei>(run.count));
    }
    glBindTexture(GL_TEXTURE_2D, TextureFor(textRuns[i].keep));
    glMultiDrawArrays(GL_TRIANGLES, textFirsts.data(), textCounts.data(), static_cast<GLsizei>(textFirsts.size()));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace bf
