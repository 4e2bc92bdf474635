/*
 * Holds the GLSL sources for the two programs that WorldPass builds. Uniform names must match the
 * lookups in WorldPass::Init, and the glow attribute locations 0 to 2 must match its vertex
 * layout. The pattern numbers repeat SurfacePattern for solids and LinePattern for strips, so
 * changing an enum value means changing the branch here too.
 */
#pragma once

namespace play::shaders {

// Lit solids: a sun, sky-to-ground ambient light, a touch of shine and distance haze.
inline constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// The normal is normalised again because interpolation shortens it. Haze starts 40 units from the
// eye and grows by 1/120 per unit: 0.5 at a distance of 100, then capped at 0.55 from 106 on, so
// far objects keep some of their own colour. Only the zone pattern changes alpha, up to 0.6.
inline constexpr const char* LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform int uPattern;
uniform vec3 uLightDirection;
uniform vec3 uEye;
uniform vec3 uHazeColor;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 base = uColor.rgb;
  float alpha = uColor.a;
  if (uPattern == 1 && n.y > 0.5) {
    // Ground: large soft checks so motion over the floor reads.
    vec2 cell = floor(vWorld.xz / 2.0);
    base *= mix(0.93, 1.05, mod(cell.x + cell.y, 2.0));
  }
  vec3 toEye = normalize(uEye - vWorld);
  if (uPattern == 2) {
    // Zones: brighter where the surface is seen edge-on, so the volume's outline shows.
    float edge = 1.0 - abs(dot(n, toEye));
    alpha = clamp(alpha * (1.0 + 2.5 * edge * edge), 0.0, 0.6);
  }
  float sun = max(dot(n, uLightDirection), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 halfway = normalize(uLightDirection + toEye);
  float shine = pow(max(dot(n, halfway), 0.0), 32.0) * 0.18;
  vec3 lit = base * (0.36 + 0.24 * sky + 0.5 * sun) + vec3(shine);
  float haze = clamp((length(uEye - vWorld) - 40.0) / 120.0, 0.0, 0.55);
  fragColor = vec4(mix(lit, uHazeColor, haze), alpha);
}
)";

// Unlit, blended strips and sprites: laser beams, the guide arrow, effect sparks.
inline constexpr const char* GLOW_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// `across` is 0 on the centre line and 1 at both edges. For chevrons it is added to u, so the
// centre reaches a given band value at a larger u than the edges do, which puts the tip forward
// along the line. Nearly invisible pixels are discarded instead of blended.
inline constexpr const char* GLOW_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uPattern;
uniform vec2 uTiling;
uniform vec2 uOffset;
out vec4 fragColor;
void main() {
  float across = abs(vUv.y * 2.0 - 1.0);
  float u = vUv.x * uTiling.x + uOffset.x;
  vec3 color = vColor.rgb;
  float alpha = vColor.a;
  if (uPattern == 0) {
    // A beam: hot core, soft edges, a faint ripple along its texture tiles.
    float core = 1.0 - across;
    alpha *= smoothstep(0.0, 0.5, core) * (0.8 + 0.2 * sin(u * 6.2831853));
    color = mix(color, vec3(1.0), pow(core, 3.0) * 0.7);
  } else if (uPattern == 1) {
    // Chevrons pointing along the line, one per texture tile, moving with the offset.
    float band = fract(u + 0.4 * across);
    float chevron = smoothstep(0.0, 0.06, band) * (1.0 - smoothstep(0.4, 0.46, band));
    alpha *= max(chevron, 0.18) * (1.0 - smoothstep(0.85, 1.0, across));
  } else {
    // A round spark.
    float r = length(vUv * 2.0 - 1.0);
    alpha *= 1.0 - smoothstep(0.35, 1.0, r);
    color = mix(color, vec3(1.0), (1.0 - smoothstep(0.0, 0.4, r)) * 0.6);
  }
  if (alpha <= 0.002) discard;
  fragColor = vec4(color, alpha);
}
)";

}  // namespace play::shaders
