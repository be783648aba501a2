/*
 * Holds the GLSL text of the renderer's programs in pieces, to be joined in order: version header,
 * frame block, any LOOKUP, ROUND or MODE define, then a stage body. Bodies that use the frame's
 * uniforms or FogAt don't declare them, so the block has to come before them. Both stages of a
 * program need the same define, because it decides which values pass between them. World geometry
 * arrives already in world space, and lighting and fog factors are computed per vertex, which
 * leaves the pixel stages little more than a blend.
 */
#include "platform/render/Shaders.h"

namespace bf::shaders {

const char* ShaderHeader(bool gles) {
  // GLSL wants the version line ahead of everything but comments and blanks, so this text goes
  // first. ES has no default precision for floats in a fragment stage or for shadow samplers,
  // while desktop GLSL accepts the precision lines without effect. Each string ends in a newline
  // so that a following # directive starts its own line.
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\nprecision highp float;\nprecision highp int;\n";
}

// Two matrices and twelve vec4s fill 320 bytes under std140 with no padding, so the uploaded
// struct must keep this exact order. In FogAt, a start of 10, an end of 110 and a distance of 60
// give 0.5; lying 2 units below the fog height at density 0.1 adds 1 - exp(-0.2), about 0.18, for
// 0.68 in all. The 0.001 floor avoids a division by zero when start equals end.
const char* const kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 uViewProj;
  mat4 uLightViewProj;
  vec4 uCameraPos;      // xyz; w: 1 when shadows are on
  vec4 uCameraRight;
  vec4 uCameraUp;
  vec4 uLightDir;       // direction the light travels; w: intensity
  vec4 uLightColor;     // rgb; a: shadow strength
  vec4 uAmbientSky;     // rgb; a: ambient intensity
  vec4 uAmbientGround;
  vec4 uFogColor;       // rgb; a: 1 when fog is on
  vec4 uFogParams;      // start, end, height, height density
  vec4 uSkyTop;
  vec4 uSkyBottom;
  vec4 uScreen;         // width, height, 1 / shadow map size, shadow texel size in world units
};

// Fog is worked out per vertex: it changes slowly across a surface, and per pixel it cost
// software GL a tenth of the frame.
float FogAt(vec3 world) {
  if (uFogColor.a < 0.5) return 0.0;
  float d = length(world - uCameraPos.xyz);
  float f = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
  float below = max(uFogParams.z - world.y, 0.0);
  return clamp(f + (1.0 - exp(-below * uFogParams.w)), 0.0, 1.0);
}

vec3 ApplyFog(vec3 color, float fog) { return mix(color, uFogColor.rgb, fog); }
)";

// Built twice: LOOKUP 1 with the shadow map, LOOKUP 0 for triangles it cannot change.
const char* const kMeshVs = R"(
// Vertices arrive in world space (the renderer batches every mesh of the frame into one stream).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmission;  // rgb, a: smoothness
layout(location = 4) in vec2 aParams;    // x: receives shadows, y: unlit
// Light is worked out per vertex and only the shadow per pixel: software GL pays every pixel
// instruction on every pixel, and on meshes this fine the lighting looks the same.
// Fog is folded in here too: the pixel only adds the shadowed part to the rest.
out vec3 vLit;     // what the shadow leaves (ambient, rim, emission), fogged
out vec3 vDirect;  // what a full shadow takes (sunlight and its highlight times the shadow strength), fogged
#if LOOKUP
out vec3 vShadow;  // where the pixel looks in the shadow map, bias taken off; depth 0: unshadowed
#endif
flat out float vAlpha;
void main() {
  vec3 base = aColor.rgb;
  vAlpha = aColor.a;
  float fog = FogAt(aPos);
  gl_Position = uViewProj * vec4(aPos, 1.0);
#if LOOKUP
  vShadow = vec3(0.5, 0.5, 0.0);
#endif
  if (aParams.y > 0.5) {
    vLit = ApplyFog(base + aEmission.rgb, fog);
    vDirect = vec3(0.0);
    return;
  }
  vec3 n = normalize(aNormal);
  vec3 l = -uLightDir.xyz;
  vec3 v = normalize(uCameraPos.xyz - aPos);
  float ndl = max(dot(n, l), 0.0);
  vec3 hemi = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5) * uAmbientSky.a;
  float smoothness = aEmission.a;
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), exp2(smoothness * 9.0 + 1.0)) * smoothness * 0.5;
  // A little rim light keeps dark sides readable against the sky.
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * 0.12;
  vLit = ApplyFog(base * hemi + rim * uAmbientSky.rgb + aEmission.rgb, fog);
  vDirect = (base * uLightDir.w * ndl + specular) * uLightColor.rgb * (1.0 - fog);
  // The part of the sunlight no shadow can take (1 - strength) goes to vLit here, so the pixel
  // only multiplies the rest by what the map says.
  vLit += vDirect * (1.0 - uLightColor.a);
  vDirect *= uLightColor.a;
#if LOOKUP
  if (uCameraPos.w > 0.5 && aParams.x > 0.5) {
    // Looked up a texel and a half off the surface along its normal: no self-shadowing speckle
    // on curved shapes whose shadow casters are coarser than what is drawn. The light's
    // projection is orthographic, so the position interpolates exactly.
    vec3 sc = (uLightViewProj * vec4(aPos + n * (uScreen.w * 1.5), 1.0)).xyz * 0.5 + 0.5;
    // Beyond the map's far side: unshadowed, as before the map's near side (a compare with 0
    // always passes). Off its sides the lookup clamps to its edge texels, which are never drawn.
    float z = sc.z - uScreen.z * (0.5 + 1.5 * (1.0 - ndl));
    vShadow = vec3(sc.xy, sc.z >= 1.0 ? 0.0 : z);
  }
#endif
}
)";

// The lookup returns 1 where the pixel is lit and 0 in full shadow, with blends between. At a
// shadow strength of 0.6 the vertex stage has already moved 0.4 of the sunlight into vLit, so full
// shadow still leaves that much. Unlit vertices carry a zero vDirect, which makes the lookup's
// result irrelevant to them.
const char* const kMeshFs = R"(
in vec3 vLit;
in vec3 vDirect;
flat in float vAlpha;
out vec4 fragColor;
#if LOOKUP
uniform highp sampler2DShadow uShadowMap;
in vec3 vShadow;
void main() {
  // One bilinear compare: a 2x2-texel soft edge. Each further tap costs software GL a tenth of
  // the frame, and so did the tests for a lookup off the map, which the map's blank edge and
  // the vertex shader now answer.
  float s = texture(uShadowMap, vShadow);
  fragColor = vec4(vLit + vDirect * s, vAlpha);
}
#else
void main() { fragColor = vec4(vLit + vDirect, vAlpha); }
#endif
)";

// DrawShadows sets this matrix once, before any caster batch, so the still map and the map it is
// copied into share one projection. Depths from different boxes could not be compared.
const char* const kShadowVs = R"(
layout(location = 0) in vec3 aPos;  // world space
// The box of the map being drawn; uLightViewProj is the box of the map the frame samples.
uniform mat4 uCasterViewProj;
void main() { gl_Position = uCasterViewProj * vec4(aPos, 1.0); }
)";

// The depth map is filled from gl_Position's depth alone, so this colour has no influence on it.
// ES 3.00 still requires a fragment stage to link a program.
const char* const kShadowFs = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), which land at (-1,-1),
// (3,-1) and (-1,3) and cover the screen. The mix runs past uSkyTop at p.y = 2, but the visible
// top edge is p.y = 1, exactly that colour.
const char* const kSkyVs = R"(
// 1: the picture is drawn upside down, to be copied into the window with a flipped blit.
uniform float uFlip;
out vec3 vSky;
void main() {
  // One triangle over the whole screen, on the far plane. The gradient runs straight up the
  // screen, so its colour interpolates from the corners exactly.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vSky = mix(uSkyBottom.rgb, uSkyTop.rgb, mix(p.y, 1.0 - p.y, uFlip));
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// With uFlip at 1 and a height of 720, the picture's lowest row, at y 0.5, takes the dither of y
// 719.5, where the flipped blit puts it. The noise n lies in 0 to 1, so the colour shifts by at
// most half an 8-bit step either way.
const char* const kSkyFs = R"(
uniform float uFlip;
in vec3 vSky;
out vec4 fragColor;
void main() {
  // Half a step of dither hides the banding of a slow gradient in 8 bits. It follows the
  // window's pixel, flipped or not, so the copy matches a sky drawn in place.
  vec2 at = vec2(gl_FragCoord.x, mix(gl_FragCoord.y, uScreen.y - gl_FragCoord.y, uFlip));
  float n = fract(52.9829189 * fract(dot(at, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(vSky + (n - 0.5) / 255.0, 1.0);
}
)";

// Colour and fog travel separately because both may differ between a line's ends, and
// interpolating their product is not the same as multiplying the interpolated values.
const char* const kColorVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
out float vFog;
void main() {
  vColor = aColor;
  vFog = FogAt(aPos);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog changes only the rgb; alpha passes through, so a translucent line keeps its opacity at a
// distance.
const char* const kColorFs = R"(
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() { fragColor = vec4(ApplyFog(vColor.rgb, vFog), vColor.a); }
)";

// Built twice: ROUND 1 for soft round particles, ROUND 0 for square ones (a branch on a flag
// costs software GL both sides on every pixel).
const char* const kParticleVs = R"(
// Quads arrive expanded in world space.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
// A particle's colour is one across its quad, so its fog is folded in here: interpolating the
// fogged colour is interpolating the fog.
out vec4 vColor;
#if ROUND
out vec2 vCorner;
#endif
void main() {
  vColor = vec4(ApplyFog(aColor.rgb, FogAt(aPos)), aColor.a);
#if ROUND
  vCorner = aCorner;
#endif
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Round particles are opaque out to 0.55 from the centre and gone at 1: at 0.775 smoothstep gives
// 0.5 and alpha is halved. The cutoff is about one 8-bit step, and a discarded pixel writes no
// depth either.
const char* const kParticleFs = R"(
in vec4 vColor;
#if ROUND
in vec2 vCorner;
#endif
out vec4 fragColor;
void main() {
  float a = vColor.a;
#if ROUND
  a *= 1.0 - smoothstep(0.55, 1.0, length(vCorner));
#endif
  if (a <= 0.004) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// The fog factor is passed on rather than folded into vColor, since the pixel stage multiplies by
// the texel first and would otherwise tint the fog as well.
const char* const kTextVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  vFog = FogAt(aPos);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog comes after the texture multiply, so distant sprites fade to the plain fog colour.
const char* const kTextFs = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in float vFog;
out vec4 fragColor;
void main() {
  // Font atlases are white with coverage in alpha, so one multiply serves glyphs and sprites.
  vec4 t = texture(uAtlas, vUv);
  float a = vColor.a * t.a;
  if (a <= 0.004) discard;
  fragColor = vec4(ApplyFog(vColor.rgb * t.rgb, vFog), a);
}
)";

// Positions are pixels from the top left, y down, hence the negated y: on a 1280 by 720 screen
// (640, 180) becomes (0, 0.5). The flat qualifier has to match kUiFs, so both are built with the
// same MODE.
const char* const kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
// A glyph's colour is one across its quad: not interpolated (gradients are panels, mode 0).
#if MODE == 2
flat
#endif
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  vec2 ndc = aPos / uScreen.xy * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Built once per colouring, MODE 0 to 2: a branch on a uniform costs software GL every side of it.
const char* const kUiFs = R"(
uniform sampler2D uTexture;
in vec2 vUv;
#if MODE == 2
flat
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
#if MODE == 0
  fragColor = vColor;
#elif MODE == 1
  fragColor = texture(uTexture, vUv) * vColor;
#else
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
#endif
}
)";

}  // namespace bf::shaders
