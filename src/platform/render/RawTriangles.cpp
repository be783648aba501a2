/*
 * Draws a flat list of coloured triangles with a minimal GL program, and builds such a list from
 * what a camera sees. GatherViewTriangles walks the world's mesh renderers, skips those outside
 * the view, swaps in simpler meshes at small screen sizes and writes world-space corners with a
 * colour each. Upload packs such arrays into a vertex buffer, and Draw clears the default
 * framebuffer and draws them. RawTriangles needs a current GL context from construction to
 * destruction.
 */
#include "platform/render/RawTriangles.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBatch.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* const kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Logs the compiler's message and returns 0 on failure, which leaves the constructor without a
// program and Ready false.
GLuint Compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("raw triangles shader: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

struct RawTriangles::Gl {
  GLuint program = 0, vao = 0, vbo = 0;
  GLint viewProj = -1;
  ~Gl() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
  }
};

RawTriangles::RawTriangles() : gl_(std::make_unique<Gl>()) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  if (!vs || !fs) return;
  gl_->program = glCreateProgram();
  glAttachShader(gl_->program, vs);
  glAttachShader(gl_->program, fs);
  glLinkProgram(gl_->program);
  // The program keeps attached shaders alive, so these calls only mark them to go along with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(gl_->program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(gl_->program);
    gl_->program = 0;
    return;
  }
  gl_->viewProj = glGetUniformLocation(gl_->program, "uViewProj");
  glGenVertexArrays(1, &gl_->vao);
  glGenBuffers(1, &gl_->vbo);
}

// Defined here because unique_ptr needs the complete Gl type to delete it.
RawTriangles::~RawTriangles() = default;

bool RawTriangles::Ready() const { return gl_->program != 0; }

void RawTriangles::Upload(const std::vector<Vec3>& positions, const std::vector<Color>& colors) {
  struct Vertex {
    Vec3 p;
    Color c;
  };
  std::vector<Vertex> data(positions.size());
  // Positions without a matching colour become white; surplus colours are ignored.
  for (size_t i = 0; i < positions.size(); ++i) data[i] = {positions[i], i < colors.size() ? colors[i] : Color(1)};
  // Rounds down: 7 positions make 2 triangles, and the last corner is not drawn.
  triangles_ = static_cast<int>(positions.size() / 3);
  glBindVertexArray(gl_->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // The offset and stride rely on Vertex being tightly packed, three floats and then four. The
  // attribute numbers match the locations in the vertex shader.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glBindVertexArray(0);
}

void RawTriangles::Draw(const Mat4& viewProj, int width, int height) {
  if (!Ready()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  // The scissor box and the depth mask also limit glClear, so both are set before it.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClearColor(0.5f, 0.7f, 0.95f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(gl_->program);
  glUniformMatrix4fv(gl_->viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glBindVertexArray(gl_->vao);
  glDrawArrays(GL_TRIANGLES, 0, triangles_ * 3);
  glBindVertexArray(0);
}

void RawTriangles::Finish() { glFinish(); }

void GatherViewTriangles(const World& world, const Camera& camera, int width, int height, std::vector<Vec3>& positions,
                         std::vector<Color>& colors) {
  positions.clear();
  colors.clear();
  const Mat4 viewProj = camera.ViewProjectionMatrix();
  Mat4 t = glm::transpose(viewProj);
  // Clip space keeps x, y and z between -w and w, so each plane is the matrix's last row plus or
  // minus another row. The transpose turns glm's columns into those rows.
  Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Dividing by the normal's length puts plane distances in world units, comparable with radius.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  const Vec3 camPos = camera.GetTransform().Position(), camFwd = camera.GetTransform().Forward();
  const float pixelsPerUnit = static_cast<float>(height) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  (void)width;
  for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
    if (!r->Enabled()) continue;
    const std::shared_ptr<Mesh>* mesh = &r->GetMesh();
    if (!*mesh || (*mesh)->Indices().empty()) continue;
    const Mat4& model = r->GetTransform().LocalToWorld();
    const Vec3 centre(model[3]);
    // The largest axis scale keeps the sphere big enough for an unevenly scaled mesh.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float radius = (*mesh)->BoundingRadius() * scale;
    bool inside = true;
    for (const Vec4& p : planes) inside = inside && glm::dot(Vec3(p), centre) + p.w >= -radius;
    if (!inside) continue;
    const float depth = glm::dot(centre - camPos, camFwd);
    // The radius in pixels is radius * pixelsPerUnit / depth, multiplied out here to avoid the
    // division. At height 720 and a 90 degree view, pixelsPerUnit is 360, so radius 0.5 at depth
    // 10 covers 18 pixels. Objects around, beside or behind the camera plane fail the first test
    // and keep full detail.
    if (depth > radius && radius * pixelsPerUnit < render_detail::kCoarseBelowPixels * depth) {
      const std::shared_ptr<Mesh>& coarse =
          radius * pixelsPerUnit < render_detail::kRoughBelowPixels * depth ? r->GetShadowMesh() : r->GetCoarseMesh();
      if (coarse && !coarse->Indices().empty()) mesh = &coarse;
    }
    const Color c = r->DrawMaterial().color;
    const std::vector<Vec3>& v = (*mesh)->Positions();
    for (uint32_t i : (*mesh)->Indices()) {
      positions.push_back(Vec3(model * Vec4(v[i], 1.0f)));
      colors.push_back(c);
    }
  }
}

}  // namespace bf
