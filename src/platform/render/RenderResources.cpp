// The renderer's GL resources: programs, the frame's uniform buffer, vertex formats, render targets,
// the shadow map and textures uploaded from images.
#include <algorithm>
#include <string>

#include "platform/canvas/DrawList.h"
#include "platform/core/Log.h"
#include "platform/render/RenderImpl.h"
#include "platform/render/Shaders.h"

namespace bf {

using namespace render_detail;

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kGles = true;  // WebGL 2 takes "#version 300 es"
#else
constexpr bool kGles = false;
#endif

// `defines`: lines put between the version header and the source.
GLuint Compile(GLenum type, const char* body, const char* name, const char* defines = "") {
  // GLSL wants the version line ahead of everything else, so the header comes first. The defines
  // follow so that an #if in the later parts can see them. The null lengths tell GL that each part
  // is a zero-terminated string, and the default "" adds nothing.
  const char* parts[4] = {shaders::ShaderHeader(kGles), defines, shaders::kFrameBlock, body};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 4, parts, nullptr);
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

// Gives a linked program, or 0 after logging the reason. Both stages are compiled before either is
// checked, so errors in both reach the log in one run, and a stage that did compile is deleted
// when the other failed.
GLuint Link(const char* vs, const char* fs, const char* name, const char* defines = "") {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, name, defines);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, defines);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion here. It goes when the program
  // does, so neither return path below has shaders to free.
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
  // A program that does not use the Frame block reports GL_INVALID_INDEX and is left alone. For
  // the others, 0 must match the binding point Init gives frameUbo.
  GLuint block = glGetUniformBlockIndex(p, "Frame");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(p, block, 0);
  return p;
}

// Linear filtering, edges clamped: for the bound 2D texture.
void LinearClamped() {
  // GL's default minifying filter reads mipmaps. These textures have level 0 only and would count
  // as incomplete without this line.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

bool RenderSystem::Impl::Init() {
  // Set before anything can fail: Render calls Init only while this is false, so a failed set-up
  // is not repeated every frame.
  tried = true;
  // The mesh sources are built twice, with LOOKUP 1 and LOOKUP 0. Only the first is given a
  // texture unit for uShadowMap below. Both appear as "mesh" in the log.
  meshProgram = Link(shaders::kMeshVs, shaders::kMeshFs, "mesh", "#define LOOKUP 1\n");
  meshPlainProgram = Link(shaders::kMeshVs, shaders::kMeshFs, "mesh", "#define LOOKUP 0\n");
  shadowProgram = Link(shaders::kShadowVs, shaders::kShadowFs, "shadow");
  skyProgram = Link(shaders::kSkyVs, shaders::kSkyFs, "sky");
  if (skyProgram) skyFlipLocation = glGetUniformLocation(skyProgram, "uFlip");
  colorProgram = Link(shaders::kColorVs, shaders::kColorFs, "line");
  particleProgram = Link(shaders::kParticleVs, shaders::kParticleFs, "particle", "#define ROUND 0\n");
  roundParticleProgram = Link(shaders::kParticleVs, shaders::kParticleFs, "particle", "#define ROUND 1\n");
  textProgram = Link(shaders::kTextVs, shaders::kTextFs, "text");
  // The index in uiPrograms equals the MODE the program was built with.
  const char* uiModes[3] = {"#define MODE 0\n", "#define MODE 1\n", "#define MODE 2\n"};
  for (int i = 0; i < 3; ++i) uiPrograms[i] = Link(shaders::kUiVs, shaders::kUiFs, "interface", uiModes[i]);
  // Checked only after every link was tried, so one start logs all the shaders that fail.
  if (!meshProgram || !meshPlainProgram || !shadowProgram || !skyProgram || !colorProgram || !particleProgram || !roundParticleProgram || !textProgram ||
      !uiPrograms[0] || !uiPrograms[1] || !uiPrograms[2])
    return false;
  // glUniform1i writes to the program in use, hence the switching. The values stay with the
  // program, so the units (1 for the shadow map, 0 for the atlas and interface textures) are set
  // just once here.
  glUseProgram(meshProgram);
  glUniform1i(glGetUniformLocation(meshProgram, "uShadowMap"), 1);
  casterViewProjLoc = glGetUniformLocation(shadowProgram, "uCasterViewProj");
  glUseProgram(textProgram);
  glUniform1i(glGetUniformLocation(textProgram, "uAtlas"), 0);
  for (GLuint p : uiPrograms) {
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
  }
  glUseProgram(0);

  glGenBuffers(1, &frameUbo);
  glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
  // Reserves the space only; the contents are undefined until a frame's values are written.
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);

  // Core GL refuses to draw with no vertex array bound, even when the shader reads no attributes.
  // This one is given none.
  glGenVertexArrays(1, &emptyVao);

  // Streamed vertex formats: float attributes at locations 0, 1, 2... of the given sizes.
  auto makeVao = [](GLuint& vao, StreamBuffer& buf, size_t stride, std::initializer_list<int> sizes) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    // Comes before the attribute calls because glVertexAttribPointer records the buffer bound at
    // that moment.
    buf.Upload(nullptr, stride * 64);
    size_t offset = 0;
    int loc = 0;
    for (int comps : sizes) {
      glEnableVertexAttribArray(loc);
      // Offsets add up in bytes: the mesh sizes 3, 3, 4, 4, 2 start at 0, 12, 24, 40 and 56 and
      // end at 64. The sizes must follow the order of the struct's fields and the shader's
      // locations.
      glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
      offset += sizeof(float) * comps;
      ++loc;
    }
  };
  makeVao(meshVao, meshVerts, sizeof(MeshVertex), {3, 3, 4, 4, 2});
  // The index buffer binding is part of the bound vertex array, so each index upload has to follow
  // its own makeVao before the next one binds another array.
  meshIndices.Upload(nullptr, 1024);  // bound into the mesh VAO
  makeVao(shadowVao, shadowVerts, sizeof(Vec3), {3});
  shadowIndices.Upload(nullptr, 1024);
  makeVao(particleVao, particleVerts, sizeof(ParticleVertex), {3, 4, 2});
  particleIndices.Upload(nullptr, 1024);
  makeVao(lineVao, lineVerts, sizeof(ColorVertex), {3, 4});
  makeVao(textVao, textVerts, sizeof(TextVertex), {3, 2, 4});
  makeVao(uiVao, uiVerts, sizeof(UiVertex), {2, 2, 4});
  // 2 + 2 + 4 floats: a field added to UiVertex without a change to the sizes above stops the
  // build.
  static_assert(sizeof(UiVertex) == 8 * sizeof(float));
  uiIndices.Upload(nullptr, 1024);  // bound into the interface VAO
  // Unbound so that a later index buffer binding does not land in the interface's vertex array.
  glBindVertexArray(0);

  // TextureFor hands out this single white texel for an image it cannot use.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex);
  glBindTexture(GL_TEXTURE_2D, whiteTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // GL keeps an error until it is read, so one check at the end covers all the calls above.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    Log::Error("Render: GL error " + std::to_string(err) + " while setting up");
    return false;
  }
  return true;
}

// Needs the GL context to be current still. A second call does nothing, since ready is cleared at
// the end; tried stays set, so a later Render draws nothing and does not build the resources
// again.
void RenderSystem::Impl::Release() {
  if (!ready) return;
  for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  for (GLuint p : {meshProgram, meshPlainProgram, shadowProgram, skyProgram, colorProgram, particleProgram, roundParticleProgram, textProgram, uiPrograms[0],
                   uiPrograms[1], uiPrograms[2]})
    if (p) glDeleteProgram(p);
  for (StreamBuffer* b : {&meshVerts, &meshIndices, &shadowVerts, &shadowIndices, &particleVerts, &particleIndices, &lineVerts,
                          &textVerts, &uiVerts, &uiIndices})
    b->Release();
  GLuint vaos[] = {emptyVao, meshVao, shadowVao, particleVao, lineVao, textVao, uiVao};
  // The 7 is the length of vaos and has to change with it.
  glDeleteVertexArrays(7, vaos);
  glDeleteBuffers(1, &frameUbo);
  glDeleteTextures(1, &whiteTex);
  // The targets from here on are made on demand, so an id may still be 0.
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colorRb) glDeleteRenderbuffers(1, &colorRb);
  if (depthRb) glDeleteRenderbuffers(1, &depthRb);
  if (skyFbo) glDeleteFramebuffers(1, &skyFbo);
  if (skyTex) glDeleteTextures(1, &skyTex);
  skyFbo = skyTex = 0;
  skyValid = false;
  for (int i = 0; i < 2; ++i) {
    if (shadowFbos[i]) glDeleteFramebuffers(1, &shadowFbos[i]);
    if (shadowTexs[i]) glDeleteTextures(1, &shadowTexs[i]);
  }
  if (stillFbo) glDeleteFramebuffers(1, &stillFbo);
  if (stillTex) glDeleteTextures(1, &stillTex);
  shadowMapValid = false;
  stillValid = false;
  ready = false;
}

// Makes the frame target on first use and gives it new storage when the size changes. The ids
// survive a resize: going from 1280x720 to 1280x800 replaces only the storage behind them.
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
  // New storage has undefined contents. ReadPixels returns false until a frame has been drawn into
  // it.
  frameRendered = false;
}

// Keeps three depth maps of one size: a pair and the still one. They are created together, so
// stillTex alone tells whether all of them exist.
void RenderSystem::Impl::EnsureShadowMap(int size) {
  if (stillTex && shadowSize == size) return;
  if (!stillTex) {
    glGenTextures(2, shadowTexs);
    glGenFramebuffers(2, shadowFbos);
    glGenTextures(1, &stillTex);
    glGenFramebuffers(1, &stillFbo);
  }
  shadowSize = size;
  // Reallocating drops the stored depths, so both cached results must be drawn again.
  shadowMapValid = false;
  stillValid = false;
  for (auto [tex, fb] : {std::pair{shadowTexs[0], shadowFbos[0]}, std::pair{shadowTexs[1], shadowFbos[1]},
                         std::pair{stillTex, stillFbo}}) {
    glBindTexture(GL_TEXTURE_2D, tex);
    // 16 bits a texel: at size 768 each map takes 768 * 768 * 2 = 1,179,648 bytes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    LinearClamped();
    // Sampling returns the result of a comparison instead of the depth. With LEQUAL and a stored
    // 0.40, a reference of 0.39 passes and 0.45 fails.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    // There is no colour attachment, so drawing and reading colour are switched off. OpenGL ES 3
    // has glDrawBuffers but not glDrawBuffer, hence the array form.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Render: shadow target incomplete");
  }
}

// Uploads an image on first use and again when its version changes; otherwise returns the cached
// texture. A null or empty image, or one with too few bytes, gives whiteTex: 64x32 needs 64 * 32 *
// 4 = 8192. The casts keep that product from overflowing int.
GLuint RenderSystem::Impl::TextureFor(const std::shared_ptr<Image>& img) {
  if (!img || img->width <= 0 || img->height <= 0 ||
      img->rgba.size() < static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
    return whiteTex;
  // The key is a bare address, which a new image can reuse after the old one is freed. The expired
  // source gives that away even when the versions happen to match.
  GpuTexture& t = textures[img.get()];
  if (t.id && t.version == img->version && !t.source.expired()) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.source = img;
  t.version = img->version;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Respecifies the whole level, so an image may change size between versions.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
  LinearClamped();
  return t.id;
}

// Sweeps on every 120th call; the 119 before it only count. Until then the texture of a freed
// image stays allocated.
void RenderSystem::Impl::Purge() {
  if (++framesSincePurge < 120) return;
  framesSincePurge = 0;
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      // erase returns the next entry, so the iterator advances only in the other branch.
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bf
