#include "platform/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/canvas/DrawList.h"
#include "platform/canvas/Font.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/Window.h"

namespace bf {

namespace {

// Objects whose bounding radius covers fewer pixels than this are drawn with the coarse mesh.
constexpr float kCoarseBelowPixels = 24.0f;
// Below this, the roughest form (the shadow casters'): its facets are under a pixel.
constexpr float kRoughBelowPixels = 8.0f;

// One vertex of the frame's mesh batch, already in world space (see kMeshVs).
struct MeshVertex {
  float pos[3];
  float normal[3];
  float color[4];
  float emission[4];  // rgb, smoothness
  float params[2];    // receives shadows, unlit
};
static_assert(sizeof(MeshVertex) == 16 * sizeof(float));

// A particle is a camera-facing quad expanded on the CPU: one draw for all of them, where
// instancing made software GL pay per particle.
struct ParticleVertex {
  float pos[3];
  float color[4];
  float corner[2];  // -1..1 across the quad
  float round;
};

struct ColorVertex {
  float pos[3];
  float color[4];
};

struct TextVertex {
  float pos[3];
  float uv[2];
  float color[4];
};

// std140 layout of the Frame block.
struct FrameUniforms {
  float viewProj[16];
  float lightViewProj[16];
  float cameraPos[4];
  float cameraRight[4];
  float cameraUp[4];
  float lightDir[4];
  float lightColor[4];
  float ambientSky[4];
  float ambientGround[4];
  float fogColor[4];
  float fogParams[4];
  float skyTop[4];
  float skyBottom[4];
  float screen[4];
};

void Put(float* dst, const Mat4& m) { std::memcpy(dst, &m[0][0], sizeof(float) * 16); }
void Put(float* dst, const Vec4& v) { std::memcpy(dst, &v[0], sizeof(float) * 4); }
void Put3(float* dst, const Vec3& v, float w) {
  dst[0] = v.x;
  dst[1] = v.y;
  dst[2] = v.z;
  dst[3] = w;
}

GLuint Compile(GLenum type, const char* body, const char* name) {
  const char* parts[3] = {shaders::ShaderHeader(false), shaders::kFrameBlock, body};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("Render: shader ") + name + " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs, const char* name) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("Render: program ") + name + " does not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  GLuint block = glGetUniformBlockIndex(p, "Frame");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(p, block, 0);
  return p;
}

// A growable streaming buffer: orphaned and refilled once per frame.
struct StreamBuffer {
  GLuint id = 0;
  GLenum target = GL_ARRAY_BUFFER;
  size_t capacity = 0;
  void Upload(const void* data, size_t bytes) {
    if (!id) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    if (bytes > capacity) {
      capacity = std::max(bytes, capacity * 2);
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
  void Release() {
    if (id) glDeleteBuffers(1, &id);
    id = 0;
    capacity = 0;
  }
};

struct GpuTexture {
  std::weak_ptr<const Image> source;
  uint64_t version = 0;
  GLuint id = 0;
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  const Mat4* model = nullptr;
  float depth = 0;
};

struct GlyphRun {
  const Image* image;
  std::shared_ptr<Image> keep;
  size_t first;
  size_t count;
  bool drawn;
};

}  // namespace

struct RenderSystem::Impl {
  Window* window = nullptr;
  bool tried = false;
  bool ready = false;
  RenderStats stats;
  std::function<const DrawList2D*()> uiSource;
  const DrawList2D* uiFixed = nullptr;

  GLuint meshProgram = 0, shadowProgram = 0, skyProgram = 0, colorProgram = 0, particleProgram = 0,
         textProgram = 0, uiProgram = 0;
  GLint uiModeLoc = -1;
  GLuint frameUbo = 0;
  GLuint emptyVao = 0;
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int fbW = 0, fbH = 0;
  bool frameRendered = false;
  bool direct = true;   // drawing straight into the window's back buffer
  GLuint target = 0;    // framebuffer of the frame being drawn
  int frameW = 0, frameH = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  float shadowTexelWorld = 0;  // size of a shadow map texel in world units
  GLuint particleVao = 0;
  GLuint lineVao = 0, textVao = 0, uiVao = 0;
  GLuint meshVao = 0, shadowVao = 0;
  StreamBuffer meshVerts, shadowVerts, particleVerts, lineVerts, textVerts, uiVerts;
  StreamBuffer meshIndices{0, GL_ELEMENT_ARRAY_BUFFER, 0}, shadowIndices{0, GL_ELEMENT_ARRAY_BUFFER, 0};
  StreamBuffer uiIndices{0, GL_ELEMENT_ARRAY_BUFFER, 0}, particleIndices{0, GL_ELEMENT_ARRAY_BUFFER, 0};
  GLuint whiteTex = 0;

  std::unordered_map<const Image*, GpuTexture> textures;
  int64_t framesSincePurge = 0;

  // Per-frame lists, kept to avoid allocating every frame.
  std::vector<DrawItem> opaque, transparent, casters;
  Vec4 frustum[6];  // this frame's view frustum planes (inside: dot >= 0)
  std::vector<MeshVertex> meshData;
  std::vector<uint32_t> meshIndexData, shadowIndexData;
  size_t opaqueIndexCount = 0;  // opaque triangles come first in meshIndexData
  std::vector<Vec3> shadowData;
  std::vector<ParticleVertex> particleData;
  std::vector<uint32_t> particleIndexData;
  std::vector<ColorVertex> lineData;
  std::vector<Vec3> linePoints;
  std::vector<TextVertex> textData;
  std::vector<GlyphRun> textRuns;
  std::vector<std::pair<float, TextLabel3D*>> textOrder;
  std::vector<GLint> textFirsts;
  std::vector<GLsizei> textCounts;

  bool Init();
  void Release();
  void EnsureTargets(int w, int h);
  void EnsureShadowMap(int size);
  GLuint TextureFor(const std::shared_ptr<Image>& img);
  void Purge();
  void Frame();
  void Gather(const Mat4& viewProj, const Vec3& camPos, const Vec3& camFwd, const Mat4* lightViewProj,
              float pixelsPerUnitAtOne);
  Mat4 ShadowMatrix(const Camera& cam, const Vec3& lightDir, float distance);
  void BuildBatches();
  void DrawShadows();
  void DrawBatch(size_t firstIndex, size_t count);
  void DrawLines(const Vec3& camPos);
  void DrawParticles(const Vec3& camRight, const Vec3& camUp);
  void DrawText(const Vec3& camPos, const Vec3& camFwd);
  void DrawInterface(const DrawList2D& list, int h);
};

bool RenderSystem::Impl::Init() {
  tried = true;
  meshProgram = Link(shaders::kMeshVs, shaders::kMeshFs, "mesh");
  shadowProgram = Link(shaders::kShadowVs, shaders::kShadowFs, "shadow");
  skyProgram = Link(shaders::kSkyVs, shaders::kSkyFs, "sky");
  colorProgram = Link(shaders::kColorVs, shaders::kColorFs, "line");
  particleProgram = Link(shaders::kParticleVs, shaders::kParticleFs, "particle");
  textProgram = Link(shaders::kTextVs, shaders::kTextFs, "text");
  uiProgram = Link(shaders::kUiVs, shaders::kUiFs, "interface");
  if (!meshProgram || !shadowProgram || !skyProgram || !colorProgram || !particleProgram || !textProgram ||
      !uiProgram)
    return false;
  glUseProgram(meshProgram);
  glUniform1i(glGetUniformLocation(meshProgram, "uShadowMap"), 1);
  glUseProgram(textProgram);
  glUniform1i(glGetUniformLocation(textProgram, "uAtlas"), 0);
  glUseProgram(uiProgram);
  glUniform1i(glGetUniformLocation(uiProgram, "uTexture"), 0);
  uiModeLoc = glGetUniformLocation(uiProgram, "uMode");
  glUseProgram(0);

  glGenBuffers(1, &frameUbo);
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);

  glGenVertexArrays(1, &emptyVao);

  // Streamed vertex formats: float attributes at locations 0, 1, 2... of the given sizes.
  auto makeVao = [](GLuint& vao, StreamBuffer& buf, size_t stride, std::initializer_list<int> sizes) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    buf.Upload(nullptr, stride * 64);
    size_t offset = 0;
    int loc = 0;
    for (int comps : sizes) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
      offset += sizeof(float) * comps;
      ++loc;
    }
  };
  makeVao(meshVao, meshVerts, sizeof(MeshVertex), {3, 3, 4, 4, 2});
  meshIndices.Upload(nullptr, 1024);  // bound into the mesh VAO
  makeVao(shadowVao, shadowVerts, sizeof(Vec3), {3});
  shadowIndices.Upload(nullptr, 1024);
  makeVao(particleVao, particleVerts, sizeof(ParticleVertex), {3, 4, 2, 1});
  particleIndices.Upload(nullptr, 1024);
  makeVao(lineVao, lineVerts, sizeof(ColorVertex), {3, 4});
  makeVao(textVao, textVerts, sizeof(TextVertex), {3, 2, 4});
  makeVao(uiVao, uiVerts, sizeof(UiVertex), {2, 2, 4});
  static_assert(sizeof(UiVertex) == 8 * sizeof(float));
  uiIndices.Upload(nullptr, 1024);  // bound into the interface VAO
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex);
  glBindTexture(GL_TEXTURE_2D, whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    Log::Error("Render: GL error " + std::to_string(err) + " while setting up");
    return false;
  }
  return true;
}

void RenderSystem::Impl::Release() {
  if (!ready) return;
  for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  for (GLuint p : {meshProgram, shadowProgram, skyProgram, colorProgram, particleProgram, textProgram, uiProgram})
    if (p) glDeleteProgram(p);
  for (StreamBuffer* b : {&meshVerts, &meshIndices, &shadowVerts, &shadowIndices, &particleVerts, &particleIndices, &lineVerts,
                          &textVerts, &uiVerts, &uiIndices})
    b->Release();
  GLuint vaos[] = {emptyVao, meshVao, shadowVao, particleVao, lineVao, textVao, uiVao};
  glDeleteVertexArrays(7, vaos);
  glDeleteBuffers(1, &frameUbo);
  glDeleteTextures(1, &whiteTex);
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colorRb) glDeleteRenderbuffers(1, &colorRb);
  if (depthRb) glDeleteRenderbuffers(1, &depthRb);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowTex) glDeleteTextures(1, &shadowTex);
  ready = false;
}

void RenderSystem::Impl::EnsureTargets(int w, int h) {
  if (fbo && fbW == w && fbH == h) return;
  if (!fbo) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colorRb);
    glGenRenderbuffers(1, &depthRb);
  }
  fbW = w;
  fbH = h;
  // The scene goes to an off-screen target so the last frame stays readable for screenshots
  // and can be scaled to the window after a resolution request.
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Render: frame target incomplete");
  frameRendered = false;
}

void RenderSystem::Impl::EnsureShadowMap(int size) {
  if (shadowTex && shadowSize == size) return;
  if (!shadowTex) {
    glGenTextures(1, &shadowTex);
    glGenFramebuffers(1, &shadowFbo);
  }
  shadowSize = size;
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Render: shadow target incomplete");
}

GLuint RenderSystem::Impl::TextureFor(const std::shared_ptr<Image>& img) {
  if (!img || img->width <= 0 || img->height <= 0 ||
      img->rgba.size() < static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
    return whiteTex;
  GpuTexture& t = textures[img.get()];
  if (t.id && t.version == img->version && !t.source.expired()) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.source = img;
  t.version = img->version;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t.id;
}

void RenderSystem::Impl::Purge() {
  if (++framesSincePurge < 120) return;
  framesSincePurge = 0;
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void RenderSystem::Impl::Gather(const Mat4& viewProj, const Vec3& camPos, const Vec3& camFwd,
                                const Mat4* lightViewProj, float pixelsPerUnitAtOne) {
  opaque.clear();
  transparent.clear();
  casters.clear();
  World* world = World::HasCurrent() ? &World::Current() : nullptr;
  // Frustum planes from the view-projection matrix, for sphere culling.
  Vec4 (&planes)[6] = frustum;
  Mat4 t = glm::transpose(viewProj);
  planes[0] = t[3] + t[0];
  planes[1] = t[3] - t[0];
  planes[2] = t[3] + t[1];
  planes[3] = t[3] - t[1];
  planes[4] = t[3] + t[2];
  planes[5] = t[3] - t[2];
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  // The light's box is orthographic: a sphere's extent there is its radius times the axis scale.
  Vec3 lightScale(0);
  if (lightViewProj) {
    Mat4 lt = glm::transpose(*lightViewProj);
    lightScale = Vec3(glm::length(Vec3(lt[0])), glm::length(Vec3(lt[1])), glm::length(Vec3(lt[2])));
  }
  auto inLightBox = [&](const Vec3& c, float r) {
    Vec3 p(*lightViewProj * Vec4(c, 1.0f));
    Vec3 e = lightScale * r;
    return std::fabs(p.x) <= 1 + e.x && std::fabs(p.y) <= 1 + e.y && p.z - e.z <= 1 && p.z + e.z >= -1;
  };

  // A mesh worth drawing: built, with triangles.
  auto usable = [](const std::shared_ptr<Mesh>& m) { return m && !m->Indices().empty(); };
  for (MeshRenderer* r : EnabledList<MeshRenderer>::Items()) {
    if (r->Slot().world != world) continue;
    const std::shared_ptr<Mesh>* mesh = &r->GetMesh();
    if (!usable(*mesh)) continue;
    const Mat4& model = r->GetTransform().LocalToWorld();
    Vec3 centre(model[3]);
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    float radius = (*mesh)->BoundingRadius() * scale;
    // Small on screen: a coarser form (vertices are what software GL runs short of).
    float depth = glm::dot(centre - camPos, camFwd);
    if (depth > radius && radius * pixelsPerUnitAtOne < kCoarseBelowPixels * depth) {
      const std::shared_ptr<Mesh>& coarse = radius * pixelsPerUnitAtOne < kRoughBelowPixels * depth
                                                ? r->GetShadowMesh()
                                                : r->GetCoarseMesh();
      if (coarse != *mesh && usable(coarse)) mesh = &coarse;
    }
    bool visible = true;
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), centre) + p.w < -radius) {
        visible = false;
        break;
      }
    const Material& mat = r->DrawMaterial();
    bool isTransparent = mat.IsTransparent();
    bool caster = lightViewProj && !isTransparent && r->castShadows && inLightBox(centre, radius);
    if (!visible && !caster) continue;

    DrawItem item{mesh->get(), &mat, &model, depth};
    if (caster) {
      // Soft, low-resolution shadows cannot tell a rough form from the full one.
      DrawItem c = item;
      const std::shared_ptr<Mesh>& rough = r->GetShadowMesh();
      if (usable(rough)) c.mesh = rough.get();
      casters.push_back(c);
    }
    if (!visible) continue;
    (isTransparent ? transparent : opaque).push_back(item);
  }
  // Near to far, so early depth rejection saves most of the hidden pixels' shading; the batch
  // keeps the order.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

namespace {

bool IsMirrored(const Mat4& m) { return glm::dot(Vec3(m[0]), glm::cross(Vec3(m[1]), Vec3(m[2]))) < 0; }

// The model's 3x3 for normals: the inverse transpose up to a positive scale, i.e. the cofactor
// matrix, negated for mirroring transforms so normals still point out.
glm::mat3 NormalMatrix(const Mat4& m, bool mirrored) {
  Vec3 a(m[0]), b(m[1]), c(m[2]);
  glm::mat3 cof(glm::cross(b, c), glm::cross(c, a), glm::cross(a, b));
  return mirrored ? -cof : cof;
}

// Mirroring transforms turn the winding inside out; swapping two corners turns it back.
void AppendTriangles(const std::vector<uint32_t>& idx, uint32_t base, bool mirrored, std::vector<uint32_t>& out) {
  size_t at = out.size();
  out.resize(at + idx.size());
  uint32_t* dst = out.data() + at;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    dst[i] = base + idx[i];
    dst[i + 1] = base + idx[mirrored ? i + 2 : i + 1];
    dst[i + 2] = base + idx[mirrored ? i + 1 : i + 2];
  }
}

}  // namespace

// Every mesh of the frame goes into one world-space vertex stream: software GL pays a fixed
// price per instance and per draw that dwarfs moving a few thousand vertices on the CPU.
void RenderSystem::Impl::BuildBatches() {
  meshData.clear();
  meshIndexData.clear();
  opaqueIndexCount = 0;
  for (const auto* list : {&opaque, &transparent}) {
    if (list == &transparent) opaqueIndexCount = meshIndexData.size();
    for (const DrawItem& it : *list) {
      const Mat4& m = *it.model;
      const bool mirrored = IsMirrored(m);
      glm::mat3 nm = NormalMatrix(m, mirrored);
      const Material& mat = *it.material;
      const auto& pos = it.mesh->Positions();
      const auto& nrm = it.mesh->Normals();
      uint32_t base = static_cast<uint32_t>(meshData.size());
      MeshVertex v{};
      Put(v.color, mat.color);
      Put3(v.emission, Vec3(mat.emission), mat.smoothness);
      v.params[0] = mat.receiveShadows ? 1.0f : 0.0f;
      v.params[1] = mat.unlit ? 1.0f : 0.0f;
      for (size_t i = 0; i < pos.size(); ++i) {
        Vec3 w(m * Vec4(pos[i], 1.0f));
        Vec3 n = nm * (i < nrm.size() ? nrm[i] : Vec3(0, 1, 0));
        v.pos[0] = w.x, v.pos[1] = w.y, v.pos[2] = w.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        meshData.push_back(v);
      }
      AppendTriangles(it.mesh->Indices(), base, mirrored, meshIndexData);
    }
  }
  shadowData.clear();
  shadowIndexData.clear();
  for (const DrawItem& it : casters) {
    const Mat4& m = *it.model;
    const bool mirrored = IsMirrored(m);
    uint32_t base = static_cast<uint32_t>(shadowData.size());
    for (const Vec3& p : it.mesh->Positions()) shadowData.emplace_back(m * Vec4(p, 1.0f));
    AppendTriangles(it.mesh->Indices(), base, mirrored, shadowIndexData);
  }
}

Mat4 RenderSystem::Impl::ShadowMatrix(const Camera& cam, const Vec3& lightDir, float distance) {
  // Fit an orthographic box around the part of the view frustum that gets shadows.
  float nearD = cam.nearClipPlane, farD = std::min(cam.farClipPlane, distance);
  float tanHalf = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  float aspect = cam.Aspect();
  const Transform& ct = cam.GetTransform();
  Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  Mat4 lightView = glm::lookAt(Vec3(0), lightDir, up);
  Vec3 mn(1e30f), mx(-1e30f);
  for (float d : {nearD, farD})
    for (int sx = -1; sx <= 1; sx += 2)
      for (int sy = -1; sy <= 1; sy += 2) {
        Vec3 local(sx * tanHalf * aspect * d, sy * tanHalf * d, d);
        Vec3 world = ct.Position() + ct.Rotation() * local;
        Vec3 l(lightView * Vec4(world, 1.0f));
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
      }
  // Snap to whole texels so shadows do not crawl while the camera slides.
  float texel = std::max(mx.x - mn.x, mx.y - mn.y) / static_cast<float>(std::max(shadowSize, 1));
  shadowTexelWorld = texel;
  if (texel > 0) {
    mn.x = std::floor(mn.x / texel) * texel;
    mn.y = std::floor(mn.y / texel) * texel;
    mx.x = std::ceil(mx.x / texel) * texel;
    mx.y = std::ceil(mx.y / texel) * texel;
  }
  // Casters between the light and the box still throw shadows into it.
  float extra = 80.0f;
  Mat4 proj = glm::ortho(mn.x, mx.x, mn.y, mx.y, -mx.z - extra, -mn.z + 1.0f);
  return proj * lightView;
}

void RenderSystem::Impl::DrawBatch(size_t firstIndex, size_t count) {
  if (count == 0) return;
  glBindVertexArray(meshVao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(count / 3);
}

void RenderSystem::Impl::DrawShadows() {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(shadowProgram);
  // The light's view keeps the world's handedness (no flip), so front faces wind the other way.
  glFrontFace(GL_CCW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glBindVertexArray(shadowVao);
  shadowVerts.Upload(shadowData.data(), shadowData.size() * sizeof(Vec3));
  shadowIndices.Upload(shadowIndexData.data(), shadowIndexData.size() * sizeof(uint32_t));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shadowIndexData.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(shadowIndexData.size() / 3);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFrontFace(GL_CW);
}

void RenderSystem::Impl::DrawLines(const Vec3& camPos) {
  lineData.clear();
  World* world = World::HasCurrent() ? &World::Current() : nullptr;
  for (LineRenderer* lr : EnabledList<LineRenderer>::Items()) {
    if (lr->RegistrySlotRef().world != world || lr->positions.size() < 2) continue;
    lr->WorldPositions(linePoints);
    size_t n = linePoints.size();
    auto sideAt = [&](size_t i) {
      Vec3 tangent = linePoints[std::min(i + 1, n - 1)] - linePoints[i > 0 ? i - 1 : 0];
      Vec3 side = glm::cross(tangent, camPos - linePoints[i]);
      float l = glm::length(side);
      return l > 1e-9f ? side / l : Vec3(0, 1, 0);
    };
    Vec3 prevSide = sideAt(0);
    for (size_t i = 0; i + 1 < n; ++i) {
      float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
      Vec3 nextSide = sideAt(i + 1);
      float w0 = Lerp(lr->startWidth, lr->endWidth, t0) * 0.5f, w1 = Lerp(lr->startWidth, lr->endWidth, t1) * 0.5f;
      Color c0 = glm::mix(lr->startColor, lr->endColor, t0), c1 = glm::mix(lr->startColor, lr->endColor, t1);
      Vec3 a = linePoints[i] - prevSide * w0, b = linePoints[i] + prevSide * w0;
      Vec3 c = linePoints[i + 1] - nextSide * w1, d = linePoints[i + 1] + nextSide * w1;
      auto v = [&](const Vec3& p, const Color& col) {
        lineData.push_back(ColorVertex{{p.x, p.y, p.z}, {col.r, col.g, col.b, col.a}});
      };
      v(a, c0), v(b, c0), v(d, c1), v(a, c0), v(d, c1), v(c, c1);
      prevSide = nextSide;
      ++stats.lineSegments;
    }
  }
  if (lineData.empty()) return;
  glBindVertexArray(lineVao);
  lineVerts.Upload(lineData.data(), lineData.size() * sizeof(ColorVertex));
  glUseProgram(colorProgram);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineData.size()));
  ++stats.drawCalls;
}

void RenderSystem::Impl::DrawParticles(const Vec3& camRight, const Vec3& camUp) {
  particleData.clear();
  particleIndexData.clear();
  int count = 0;
  World* world = World::HasCurrent() ? &World::Current() : nullptr;
  for (ParticleSystem* ps : EnabledList<ParticleSystem>::Items()) {
    if (ps->RegistrySlotRef().world != world || ps->Particles().empty()) continue;
    Color tint = ps->Tint();
    const Mat4* local = ps->simulateInWorldSpace ? nullptr : &ps->GetTransform().LocalToWorld();
    float round = ps->roundParticles ? 1.0f : 0.0f;
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      float t = Clamp01(p.age / p.lifetime);
      float half = 0.5f * p.size * Lerp(ps->sizeOverLifetime.x, ps->sizeOverLifetime.y, t);
      Color c = p.color * glm::mix(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, t) * tint;
      Vec3 pos = local ? Vec3(*local * Vec4(p.position, 1.0f)) : p.position;
      float a = p.rotation * kDeg2Rad, cs = std::cos(a) * half, sn = std::sin(a) * half;
      // The quad's own axes: the camera's, turned by the particle's rotation.
      Vec3 right = camRight * cs + camUp * sn, up = camUp * cs - camRight * sn;
      uint32_t base = static_cast<uint32_t>(particleData.size());
      for (int k = 0; k < 4; ++k) {
        float x = (k & 1) ? 1.0f : -1.0f, y = (k & 2) ? 1.0f : -1.0f;
        Vec3 w = pos + right * x + up * y;
        particleData.push_back(ParticleVertex{{w.x, w.y, w.z}, {c.r, c.g, c.b, c.a}, {x, y}, round});
      }
      for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) particleIndexData.push_back(base + k);
      ++count;
    }
  }
  stats.particles = count;
  if (particleData.empty()) return;
  glBindVertexArray(particleVao);
  particleVerts.Upload(particleData.data(), particleData.size() * sizeof(ParticleVertex));
  particleIndices.Upload(particleIndexData.data(), particleIndexData.size() * sizeof(uint32_t));
  glUseProgram(particleProgram);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndexData.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
}

void RenderSystem::Impl::DrawText(const Vec3& camPos, const Vec3& camFwd) {
  textData.clear();
  textRuns.clear();
  textOrder.clear();
  World* world = World::HasCurrent() ? &World::Current() : nullptr;
  for (TextLabel3D* label : EnabledList<TextLabel3D>::Items()) {
    if (label->RegistrySlotRef().world != world || label->text.empty()) continue;
    const Mat4& m = label->GetTransform().LocalToWorld();
    // Off-screen labels (most metre tiles of a level) cost nothing.
    float reach = label->characterSize * static_cast<float>(label->text.size()) *
                  std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), 1e-6f});
    bool onScreen = true;
    for (const Vec4& p : frustum)
      if (glm::dot(Vec3(p), Vec3(m[3])) + p.w < -reach) {
        onScreen = false;
        break;
      }
    if (onScreen) textOrder.emplace_back(glm::dot(Vec3(m[3]) - camPos, camFwd), label);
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

void RenderSystem::Impl::DrawInterface(const DrawList2D& list, int h) {
  if (list.batches.empty() || list.vertices.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(uiVao);
  uiVerts.Upload(list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
  uiIndices.Upload(list.indices.data(), list.indices.size() * sizeof(uint32_t));
  glUseProgram(uiProgram);
  glActiveTexture(GL_TEXTURE0);
  int mode = -1;
  bool scissor = false;
  for (const UiBatch& b : list.batches) {
    if (b.indexCount == 0 || static_cast<size_t>(b.firstIndex) + b.indexCount > list.indices.size()) continue;
    int want = !b.image ? 0 : (b.alphaIsCoverage ? 2 : 1);
    if (want != mode) {
      glUniform1i(uiModeLoc, want);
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
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    ++stats.interfaceBatches;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

void RenderSystem::Impl::Frame() {
  stats = RenderStats{};
  frameRendered = false;
  int w = window->RenderWidth(), h = window->RenderHeight();
  int dw = window->DrawableWidth(), dh = window->DrawableHeight();
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
  // Straight into the window when sizes match (a full-screen copy saved); an off-screen target
  // scaled up to the window when rendering below its resolution.
  direct = w == dw && h == dh;
  if (!direct) EnsureTargets(w, h);
  target = direct ? 0 : fbo;
  frameW = w;
  frameH = h;
  Purge();

  Camera* cam = Camera::Main();
  const RenderSettings& settings = RenderSettings::Active();
  Light* light = Light::Active();

  FrameUniforms u{};
  Mat4 viewProj(1.0f);
  Vec3 camPos(0), camFwd(0, 0, 1), camRight(1, 0, 0), camUp(0, 1, 0);
  if (cam) {
    viewProj = cam->ProjectionMatrix() * cam->ViewMatrix();
    const Transform& t = cam->GetTransform();
    camPos = t.Position();
    camFwd = t.Forward();
    camRight = t.Right();
    camUp = t.Up();
  }
  Vec3 lightDir = light ? light->Direction() : glm::normalize(Vec3(0.3f, -1.0f, 0.4f));
  bool shadows = cam && light && light->shadows != ShadowMode::None && light->shadowStrength > 0;
  if (shadows) EnsureShadowMap(std::clamp(settings.shadowMapSize, 256, 4096));
  Mat4 lightViewProj = shadows ? ShadowMatrix(*cam, lightDir, settings.shadowDistance) : Mat4(1.0f);

  Put(u.viewProj, viewProj);
  Put(u.lightViewProj, lightViewProj);
  Put3(u.cameraPos, camPos, shadows ? 1.0f : 0.0f);
  Put3(u.cameraRight, camRight, 0);
  Put3(u.cameraUp, camUp, 0);
  Put3(u.lightDir, lightDir, light ? light->intensity : 1.0f);
  Put3(u.lightColor, light ? Vec3(light->color) : Vec3(1), light ? light->shadowStrength : 0.0f);
  Put3(u.ambientSky, Vec3(settings.ambientSkyColor), settings.ambientIntensity);
  Put3(u.ambientGround, Vec3(settings.ambientGroundColor), 1);
  Put3(u.fogColor, Vec3(settings.fogColor), settings.fog ? 1.0f : 0.0f);
  u.fogParams[0] = settings.fogStart;
  u.fogParams[1] = settings.fogEnd;
  u.fogParams[2] = settings.fogHeight;
  u.fogParams[3] = settings.fogHeightDensity;
  Put(u.skyTop, cam ? cam->skyTopColor : Color(0, 0, 0, 1));
  Put(u.skyBottom, cam ? cam->skyBottomColor : Color(0, 0, 0, 1));
  u.screen[0] = static_cast<float>(w);
  u.screen[1] = static_cast<float>(h);
  u.screen[2] = shadowSize > 0 ? 1.0f / shadowSize : 0.0f;
  u.screen[3] = shadowTexelWorld;
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof u, &u);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);

  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the camera's view flips z (see Camera::ViewMatrix)

  if (cam) {
    // Screen pixels covered by one world unit at distance one.
    float pixelsPerUnit = h * 0.5f / std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
    Gather(viewProj, camPos, camFwd, shadows ? &lightViewProj : nullptr, pixelsPerUnit);
    BuildBatches();
    stats.meshInstances = static_cast<int>(opaque.size() + transparent.size());
    stats.shadowCasters = static_cast<int>(casters.size());
    if (shadows && !casters.empty()) DrawShadows();
    glBindVertexArray(meshVao);
    meshVerts.Upload(meshData.data(), meshData.size() * sizeof(MeshVertex));
    meshIndices.Upload(meshIndexData.data(), meshIndexData.size() * sizeof(uint32_t));
  }

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  // With a camera the sky fills every pixel the scene leaves, so only depth needs clearing.
  glClear((cam ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  if (cam) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(meshProgram);
    DrawBatch(0, opaqueIndexCount);
    // Hand the opaque pass to the rasteriser threads now; they fill it while this thread bins
    // the rest of the frame.
    glFlush();
    // Sky last among the opaque things: only the pixels nothing covered pay for it.
    glUseProgram(skyProgram);
    glBindVertexArray(emptyVao);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(meshProgram);
    glDepthMask(GL_TRUE);
    // Far to near: the batch keeps the order.
    DrawBatch(opaqueIndexCount, meshIndexData.size() - opaqueIndexCount);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawLines(camPos);
    DrawText(camPos, camFwd);
    DrawParticles(camRight, camUp);
    glDepthMask(GL_TRUE);
  }

  const DrawList2D* ui = uiSource ? uiSource() : uiFixed;
  if (ui) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawInterface(*ui, h);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  if (!direct) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frameRendered = true;
}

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
