#pragma once
// GLSL sources of the renderer, written for GLSL 3.30 core and OpenGL ES 3.00 alike: the header
// line is the only difference (ShaderHeader). No fixed-function state, explicit precisions,
// attribute locations set by the program code.

namespace bf::shaders {

// "#version 330 core" or "#version 300 es" plus default precisions.
const char* ShaderHeader(bool gles);

// The frame's uniform block, shared by every program at binding 0.
extern const char* const kFrameBlock;

extern const char* const kMeshVs;
extern const char* const kMeshFs;
extern const char* const kShadowVs;
extern const char* const kShadowFs;
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kColorVs;   // lines: position + colour
extern const char* const kColorFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;
extern const char* const kTextVs;    // 3D text: position + uv + colour, coverage in the atlas alpha
extern const char* const kTextFs;
extern const char* const kUiVs;
// MODE (defined before it) is the batch's colouring: 0 its colour, 1 texture times colour, 2 colour
// with the texture's alpha.
extern const char* const kUiFs;

}  // namespace bf::shaders
