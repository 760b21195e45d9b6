#include "engine/render/gl_shaders.h"

namespace engine::gl_shaders {

// Linear fog by distance from the camera, for every program that draws into the scene: the amount is one
// multiply-add of the distance (uFog: 1 / (end - start) and -start / (end - start); both zero without fog).
const char* const kFogFunctions = R"(
uniform vec2 uFog;
uniform vec3 uFogColor;
vec3 Fogged(vec3 colour, vec3 fromCamera) {
  return mix(colour, uFogColor, clamp(length(fromCamera) * uFog.x + uFog.y, 0.0, 1.0));
}
)";

// One triangle that covers the whole viewport (clip space -1 to 3 on both axes), from gl_VertexID alone: no
// vertex buffer, and no diagonal seam along which a quad's two triangles would both shade the same pixels.
const char* const kFullViewTriangle = R"(
vec2 FullViewCorner() { return vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1)); }
)";

// Lit, one colour per mesh: hemispheric ambient, one directional light with an optional shadow map, linear
// fog by distance from the camera. Compiled once per shadow filter with SHADOW_MODE defined (0 none, 1 hard,
// 2 soft): software rasterisers run both sides of a branch on a uniform, so the lookup must not be there at all
// where it is not wanted.
// Every mesh is an instance: its model matrix, normal matrix and colour are per-instance attributes, so one
// draw call covers every mesh of one shape (a driver's fixed cost per draw is most of a frame of small meshes
// on a software rasteriser).
// The light is worked out per vertex: the meshes are flat-faced or finely rounded and the light is diffuse
// only, so per pixel it looked the same and cost most of the frame on a software rasteriser. Fog stays per
// pixel (a ground plane is one quad hundreds of units across), from the camera offset, which interpolates
// exactly. aNormalMatrix carries the side of an open mesh the camera sees (its normal turned round when the
// camera is behind it), so no per-pixel facing test is needed.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
out vec3 vAmbient;
out float vDirect;
out vec3 vFromCamera;
flat out vec4 vColor;
#if SHADOW_MODE > 0
uniform mat4 uShadowMatrix;  // world to the shadow map's texture space, [0, 1] on every axis (orthographic)
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  vColor = aColor;
  vDirect = max(dot(n, uToLight), 0.0);
  vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vFromCamera = world.xyz - uCameraPosition;
#if SHADOW_MODE > 0
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vAmbient;
in float vDirect;
in vec3 vFromCamera;
flat in vec4 vColor;
uniform vec3 uLightColor;
out vec4 fragColor;
#if SHADOW_MODE > 0
in vec3 vShadow;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
#endif

void main() {
  float direct = vDirect;
#if SHADOW_MODE > 0
  // One comparison: the soft filter's sampler is linear, so it blends the 2x2 texels around the point (one
  // texel of penumbra); the hard one's is nearest. Outside the map, beyond its far plane in particular, is lit.
  vec3 outside = step(vec3(0.5), abs(vShadow - 0.5));
  float visibility = max(texture(uShadowMap, vShadow), max(outside.x, max(outside.y, outside.z)));
  direct *= 1.0 - uShadowStrength * (1.0 - visibility);
#endif
  fragColor = vec4(Fogged(vColor.rgb * (vAmbient + uLightColor * direct), vFromCamera), vColor.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Vertex-coloured triangles: lines, trails, particles.
const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec4 vColor;
out vec3 vFromCamera;
void main() {
  vColor = aColor;
  vFromCamera = aPosition - uCameraPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(
in vec4 vColor;
in vec3 vFromCamera;
out vec4 fragColor;
void main() { fragColor = vec4(Fogged(vColor.rgb, vFromCamera), vColor.a); }
)";

// One triangle over the whole view on the far plane, drawn after the opaque meshes so only the pixels they
// left are shaded; the colour comes from the direction of each pixel's view ray. The ray to a point of the far
// plane is an affine function of the screen position, so it is found per vertex and interpolates exactly.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
  vec2 p = FullViewCorner();
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Above the horizon towards the top colour, below it towards the ground colour, with one power for both (a
// software rasteriser would work out both sides of a choice between two).
const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 fragColor;
void main() {
  float y = vRay.y * inversesqrt(dot(vRay, vRay));
  bool up = y >= 0.0;
  float t = pow(abs(y), up ? 0.45 : 0.35);
  fragColor = vec4(mix(uSkyHorizon, up ? uSkyTop : uSkyGround, t), 1.0);
}
)";

// The scene drawn at a lower resolution, stretched over the window by one triangle that covers it.
const char* const kUpscaleVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = FullViewCorner();
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace engine::gl_shaders
