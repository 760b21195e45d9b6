#include "engine/render/gl_shaders.h"

namespace engine::gl_shaders {

// Lit, one colour per draw: hemispheric ambient, one directional light with an optional shadow map, linear
// fog by distance from the camera. Compiled once per shadow filter with SHADOW_MODE defined (0 none, 1 hard,
// 2 soft): software rasterisers run both sides of a branch on a uniform, so the lookup must not be there at all
// where it is not wanted.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vShadow = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

#if SHADOW_MODE > 0
float Visibility() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
#if SHADOW_MODE == 1
  return texture(uShadowMap, p);
#else
  // Four bilinear comparisons (the sampler filters linearly) two texels apart: each blends 2x2 texels, so
  // together they reach 1.5 texels out, for four lookups instead of nine.
  vec2 d = vec2(uShadowTexel);
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
#endif
}
#endif

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float direct = max(dot(n, uToLight), 0.0);
#if SHADOW_MODE > 0
  if (direct > 0.0) direct *= 1.0 - uShadowStrength * (1.0 - Visibility());
#endif
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 c = uColor.rgb * (ambient + uLightColor * direct);
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCameraPosition);
    c = mix(c, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
  }
  fragColor = vec4(c, uColor.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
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
out vec4 vColor;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 c = vColor.rgb;
  if (uFog.z > 0.5) {
    float d = length(vWorld - uCameraPosition);
    c = mix(c, uFogColor, clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
  }
  fragColor = vec4(c, vColor.a);
}
)";

// One triangle over the whole view on the far plane, drawn after the opaque meshes so only the pixels they
// left are shaded; the colour comes from the direction of each pixel's view ray.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  vec3 c = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.45))
                        : mix(uSkyHorizon, uSkyGround, pow(-dir.y, 0.35));
  fragColor = vec4(c, 1.0);
}
)";

}  // namespace engine::gl_shaders
