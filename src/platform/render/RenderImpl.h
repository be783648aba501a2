#pragma once
// The state behind RenderSystem: GL objects, the frame's streamed vertex formats and the lists a
// frame fills. Each pass lives in a file of its own (named beside its functions below); the frame
// that orders them is RenderFrame.cpp. Internal to this folder: only its .cpp files include it.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowOccupancy.h"

namespace bf {

class Camera;
struct Image;
class Material;
class Mesh;
class TextLabel3D;

namespace render_detail {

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

inline void Put(float* dst, const Mat4& m) { std::memcpy(dst, &m[0][0], sizeof(float) * 16); }
inline void Put(float* dst, const Vec4& v) { std::memcpy(dst, &v[0], sizeof(float) * 4); }
inline void Put3(float* dst, const Vec3& v, float w) {
  dst[0] = v.x;
  dst[1] = v.y;
  dst[2] = v.z;
  dst[3] = w;
}

// The world the frame draws: components of other worlds stay out of it.
inline World* CurrentWorld() { return World::HasCurrent() ? &World::Current() : nullptr; }

// A growable streaming buffer: orphaned and refilled once per frame.
struct StreamBuffer {
  GLuint id = 0;
  GLenum target = GL_ARRAY_BUFFER;
  size_t capacity = 0;
  void Upload(const void* data, size_t bytes) {
    if (!id) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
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
  bool caster = false;  // also in this frame's shadow map
  float pixels = 0;     // bounding radius on screen
  const void* renderer = nullptr;  // which mesh renderer: one caster in a shadow map's grid
};

// A mesh corner as the shadow lookup sees it (MeshBatchPass.cpp): where it looks in the map,
// in the light's clip space, and whether the vertex shader gives it sunlight or its highlight
// (where no corner of a triangle has either, the lookup has nothing to take).
struct CornerLook {
  Vec3 at;
  bool sunlit;
};

// What the world batch needs to tell triangles that need the shadow lookup from those that
// cannot be shadowed: the map the frame samples, the box it was drawn with and what it holds.
struct ShadowLookup {
  const ShadowOccupancy* grid = nullptr;
  Mat4 lightViewProj{1.0f};
  // How far past a surface point, in the light's clip space, its lookup may read: the normal
  // offset, the bilinear taps a texel out, and half a texel for rounding.
  Vec3 reach{0};
  Vec3 towardLight{0, 1, 0};
};

// What a shadow map was drawn from: a caster's mesh (by id and version) and its transform.
struct CasterKey {
  uint64_t mesh;
  uint64_t version;
  Mat4 model;
  bool operator==(const CasterKey& o) const { return mesh == o.mesh && version == o.version && model == o.model; }
};
static_assert(sizeof(CasterKey) == 2 * sizeof(uint64_t) + sizeof(Mat4), "compared as bytes");
// Any strict order over the bytes: for sorted lists of keys.
inline bool operator<(const CasterKey& a, const CasterKey& b) { return std::memcmp(&a, &b, sizeof a) < 0; }

// How this frame's shadow map comes about (ShadowCache.cpp).
enum class ShadowPlan {
  Direct,         // every caster drawn into a cleared map
  RebuildStill,   // the casters that stood still drawn into the still map, then as Overlay
  Overlay,        // the still map copied in, the moving casters drawn over it
};

struct GlyphRun {
  const Image* image;
  std::shared_ptr<Image> keep;
  size_t first;
  size_t count;
  bool drawn;
};

}  // namespace render_detail

struct RenderSystem::Impl {
  using ColorVertex = render_detail::ColorVertex;
  using DrawItem = render_detail::DrawItem;
  using GlyphRun = render_detail::GlyphRun;
  using GpuTexture = render_detail::GpuTexture;
  using MeshVertex = render_detail::MeshVertex;
  using ParticleVertex = render_detail::ParticleVertex;
  using StreamBuffer = render_detail::StreamBuffer;
  using TextVertex = render_detail::TextVertex;

  Window* window = nullptr;
  bool tried = false;
  bool ready = false;
  RenderStats stats;
  std::function<const DrawList2D*()> uiSource;
  const DrawList2D* uiFixed = nullptr;

  // The mesh program with the shadow lookup, and without it for triangles that need none.
  GLuint meshPlainProgram = 0;
  GLuint meshProgram = 0, shadowProgram = 0, skyProgram = 0, colorProgram = 0, particleProgram = 0,
         textProgram = 0;
  GLuint uiPrograms[3] = {0, 0, 0};  // by the batch's colouring (shaders::kUiFs)
  GLuint roundParticleProgram = 0;   // particleProgram draws the square ones
  GLint casterViewProjLoc = -1;
  GLuint frameUbo = 0;
  GLuint emptyVao = 0;
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int fbW = 0, fbH = 0;
  bool frameRendered = false;
  bool direct = true;   // drawing straight into the window's back buffer
  GLuint target = 0;    // framebuffer of the frame being drawn
  int frameW = 0, frameH = 0;
  // Two shadow maps: a frame that draws one samples the other, finished a frame before, instead
  // of waiting for the rasteriser (see RenderFrame.cpp).
  GLuint shadowFbos[2] = {0, 0}, shadowTexs[2] = {0, 0};
  int latestMap = 0;  // the map drawn last
  int shadowSize = 0;
  // The latest map holds these casters seen through shadowDrawnFrom; redrawn only when either
  // changes.
  bool shadowMapValid = false;
  int framesSinceShadows = 0;  // frames since the latest map was drawn
  Mat4 shadowDrawnFrom{1.0f};
  float shadowDrawnTexel = 0;
  std::vector<render_detail::CasterKey> shadowDrawnKeys, shadowKeys;
  render_detail::ShadowOccupancy shadowGrids[2];  // what each map holds, where
  // Casters that stand still while the light's box does are drawn once into a map of their own,
  // copied into the shadow map each frame under the moving ones (the figure, its balloons).
  GLuint stillFbo = 0, stillTex = 0;
  bool stillValid = false;
  Mat4 stillFrom{1.0f}, lastLightViewProj{1.0f};
  std::vector<render_detail::CasterKey> stillKeys, lastKeys;  // sorted
  std::vector<uint32_t> casterOrder;  // this frame's casters by key
  std::vector<uint8_t> casterStill;   // per caster: held by the still map
  float shadowTexelWorld = 0;  // size of a shadow map texel in world units
  // The sky's picture at the frame's size and the colours it was drawn with (SkyPass.cpp).
  GLuint skyFbo = 0, skyTex = 0;
  int skyW = 0, skyH = 0;
  bool skyValid = false, skyFlipped = false;
  Color skyTop{0}, skyBottom{0};
  GLint skyFlipLocation = -1;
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
  // meshIndexData: opaque triangles without the shadow lookup, opaque ones with it, transparent
  // ones; the first two ranges end at these counts.
  size_t plainIndexCount = 0, opaqueIndexCount = 0;
  std::vector<uint32_t> litIndexData;  // opaque triangles with the lookup, while building
  std::vector<render_detail::CornerLook> corners;  // per vertex of the receiver being sorted
  std::vector<Vec3> shadowData;
  std::vector<ParticleVertex> particleData;
  std::vector<uint32_t> particleIndexData;
  // Runs of particleIndexData that are round or square, in the systems' order.
  struct ParticleRun {
    size_t first, count;
    bool round;
  };
  std::vector<ParticleRun> particleRuns;
  std::vector<ColorVertex> lineData;
  std::vector<Vec3> linePoints;
  std::vector<TextVertex> textData;
  std::vector<GlyphRun> textRuns;
  std::vector<std::pair<float, TextLabel3D*>> textOrder;
  std::vector<GLint> textFirsts;
  std::vector<GLsizei> textCounts;

  // GL resources (RenderResources.cpp).
  bool Init();
  void Release();
  void EnsureTargets(int w, int h);
  void EnsureShadowMap(int size);
  GLuint TextureFor(const std::shared_ptr<Image>& img);
  void Purge();
  // The frame, pass by pass (RenderFrame.cpp).
  void Frame();
  // The world batch of opaque and transparent meshes, and the culling for every mesh pass
  // (MeshBatchPass.cpp).
  void Gather(const Mat4& viewProj, const Vec3& camPos, const Vec3& camFwd, const Mat4* lightViewProj,
              float pixelsPerUnitAtOne);
  // Inside this frame's view frustum: a sphere at c of radius r.
  bool InFrustum(const Vec3& c, float r) const;
  // lookup: the sampled shadow map when this frame has shadows, else null.
  void BuildWorldBatch(const render_detail::ShadowLookup* lookup, const Vec3& camPos);
  void DrawBatch(size_t firstIndex, size_t count);
  // Shadow casters into the light's depth map (ShadowPass.cpp).
  Mat4 ShadowMatrix(const Camera& cam, const Vec3& lightDir, float distance);
  // True when the map already holds this frame's casters seen from lightViewProj.
  bool ShadowMapCurrent(const Mat4& lightViewProj);
  // Which casters are still and how the map is made this frame (ShadowCache.cpp).
  render_detail::ShadowPlan PlanShadows(const Mat4& lightViewProj);
  // The casters whose casterStill flag is `still` (all of them when casterStill is empty).
  void BuildShadowBatch(bool still);
  void DrawShadows(const Mat4& lightViewProj, render_detail::ShadowPlan plan);
  void DrawCasterBatch(GLuint fbo, bool clear);
  // The frame's uniforms into the buffer every program reads (binding 0).
  void UploadFrameUniforms(const render_detail::FrameUniforms& u);  // RenderFrame.cpp
  // The sky's picture copied into the frame, drawn again when its colours or size change.
  void CopySky(const Color& top, const Color& bottom, const render_detail::FrameUniforms& u);  // SkyPass.cpp
  void DrawLines(const Vec3& camPos);                            // LinePass.cpp
  void DrawParticles(const Vec3& camRight, const Vec3& camUp);   // ParticlePass.cpp
  void DrawText(const Vec3& camPos, const Vec3& camFwd);         // LabelPass.cpp
  void DrawInterface(const DrawList2D& list, int h);             // InterfacePass.cpp
};

}  // namespace bf
