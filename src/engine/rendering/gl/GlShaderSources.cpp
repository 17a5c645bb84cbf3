#include "engine/rendering/gl/GlShaderSources.h"

namespace engine::gl {

std::string Prelude(bool gles) {
  if (gles)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
  return "#version 330 core\n";
}

// Colours are linear everywhere else (materials, lights, sky, UI tints); the screen expects sRGB.
// Blending happens after this, in encoded values: close enough for soft effects and glyph edges,
// and the only way GLES 3.0 windows can do it. Black, white and pure primaries are unchanged.
const std::string_view kFragmentOutput = R"(
vec3 EncodeSrgb(vec3 linear) {
  vec3 c = clamp(linear, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
vec4 EncodeOutput(vec4 linear) { return vec4(EncodeSrgb(linear.rgb), linear.a); }
)";

// Every mesh is drawn instanced; a plain mesh is a skinned one with no bones, whose vertices all
// follow the last palette matrix (the node's). Instance records live in a float texture so that a
// crowd of one kind of character is one draw, however many bones each has.
//
// The back end packs each vertex's weighted slots first (the ones after are 0), so the loop runs
// once per influence the vertex really has, plus once for the node's matrix when none of them
// counts. Four fetches per matrix are most of a vertex's cost: a fixed four-slot loop with the
// node's matrix as a fallback fetched 22 texels per vertex on a software driver (which runs
// masked-off branches anyway), where a rigidly bound vertex needs 6.
const std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uvec4 aBones;
layout(location = 4) in vec4 aWeights;
uniform sampler2D uInstances;
uniform mat4 uViewProjection;
uniform int uFirstTexel;
uniform int uStride;
uniform int uBoneCount;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vEmission;

vec4 Fetch(int i) { return texelFetch(uInstances, ivec2(i & 1023, i >> 10), 0); }
mat4 Palette(int base, int b) {
  int t = base + 2 + b * 4;
  return mat4(Fetch(t), Fetch(t + 1), Fetch(t + 2), Fetch(t + 3));
}

void main() {
  int base = uFirstTexel + gl_InstanceID * uStride;
  int weighted = int(aWeights.x > 0.0) + int(aWeights.y > 0.0) + int(aWeights.z > 0.0) + int(aWeights.w > 0.0);
  mat4 skin = mat4(0.0);
  float total = 0.0;
  // Slot `weighted` is the node's matrix, reached only when no influence counted.
  for (int s = 0; s <= weighted; ++s) {
    bool node = s == weighted;
    int slot = min(s, 3);
    int b = node ? uBoneCount : int(aBones[slot]);
    float w = node ? 1.0 : aWeights[slot];
    if (b >= uBoneCount && !node) {
      b = uBoneCount;  // a bone this renderer does not have: its weight is dropped
      w = 0.0;
    }
    mat4 m = Palette(base, b);
    float usable = node ? 1.0 : w * m[3][3];  // m[3][3] is 0 for a missing bone
    skin += m * usable;
    total += usable;
    if (total > 0.0 && s + 1 >= weighted) break;
  }
  skin *= 1.0 / total;
  vec4 world = skin * vec4(aPosition, 1.0);
  vNormal = mat3(skin) * aNormal;
  vColor = aColor * Fetch(base);
  vEmission = Fetch(base + 1);
  gl_Position = uViewProjection * world;
}
)";

const std::string_view kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
  vec3 rgb = vColor.rgb * mix(vec3(1.0), light, vEmission.w) + vEmission.rgb;
  fragColor = EncodeOutput(vec4(rgb, vColor.a));
}
)";

// One triangle over the viewport; the colour follows the height of the view ray, so the horizon
// stays level whatever the camera's pitch.
const std::string_view kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const std::string_view kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uNadir;
out vec4 fragColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 rgb = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                          : mix(uHorizon, uNadir, min(-dir.y * 4.0, 1.0));
  fragColor = EncodeOutput(vec4(rgb, 1.0));
}
)";

// Effects and world-space UI: triangles in world metres with a uv and a colour. The world UI
// (WORLD_UI) also carries its plain-colour flag, in the normal's slot (it has no normals).
const std::string_view kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 5) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
#ifdef WORLD_UI
layout(location = 1) in float aTextured;
out float vTextured;
#endif
void main() {
  vUv = aUv;
  vColor = aColor;
#ifdef WORLD_UI
  vTextured = aTextured;
#endif
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string_view kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uKind;  // 0 blob shadow, 1 particle, 2 ribbon
out vec4 fragColor;
void main() {
  float edge;
  if (uKind == 2) edge = 1.0 - smoothstep(0.6, 1.0, abs(vUv.x));
  else if (uKind == 1) edge = 1.0 - smoothstep(0.45, 1.0, length(vUv));
  else edge = 1.0 - smoothstep(0.25, 1.0, length(vUv));
  float a = vColor.a * edge;
  if (a < 0.004) discard;
  fragColor = EncodeOutput(vec4(vColor.rgb, a));
}
)";

const std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 5) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The UI's look, on the screen or (WORLD_UI) in scene depth. In the world, vTextured 0 marks
// plain-colour quads, which share draws with textured ones: the texture is still sampled (uniform
// control flow) but not used.
const std::string_view kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef WORLD_UI
in float vTextured;
#endif
uniform sampler2D uTexture;
uniform int uCoverage;  // 1: the texture is a single-channel coverage mask (glyphs)
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  // Colour images are uploaded as sRGB textures, so t arrives linear like the tint.
  vec4 c = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
#ifdef WORLD_UI
  c = mix(vColor, c, step(0.5, vTextured));
  // Fully clear texels would still cover what is drawn behind them later at the same depth.
  if (c.a < 0.004) discard;
#endif
  fragColor = EncodeOutput(c);
}
)";

const std::string_view kWorldUiVariant = "#define WORLD_UI\n";

}  // namespace engine::gl
