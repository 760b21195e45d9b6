#pragma once
// GLSL bodies written to the common subset of GLSL 3.30 core and GLSL ES 3.00; the renderer puts the version
// line (and ES precision lines) in front. Bodies that call Fogged() or FullViewCorner() are linked with
// kFogFunctions or kFullViewTriangle put in front of them.
namespace engine::gl_shaders {

extern const char* const kFogFunctions;
extern const char* const kFullViewTriangle;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kColorVertex;
extern const char* const kColorFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

}  // namespace engine::gl_shaders
