// The opening, 0 to 60 s: a night grid under a striped sun that rises at the
// end, three neon rings, and "quibo", a faceted cube that appears on the drop,
// bursts into its triangles ("Dist"), melts into a sphere and then a spiky
// blob ("Ratio").
//
// The camera's pitch runs around pi, which turns the world upside down; the
// whole scene therefore hangs under a "world" drawable turned by pi about X,
// so everything below is modelled with +Y up and the camera looking down -Z.

#include "tools/author/Documents.h"

namespace author {

namespace {

const char* const kHorizon = R"GLSL(vec3 qHorizon(float sun) {
  return mix(vec3(0.13, 0.05, 0.22), vec3(0.95, 0.36, 0.38), sun);
}
)GLSL";

const char* const kNapStub = R"GLSL(:name "nap"
:returns float
:param float Ratio
SHADER {
  return clamp(Ratio, 0.0, 1.0);
}
)GLSL";

const char* const kSkyFragment = R"GLSL(:name "sky"
:param float sun
:param float time
:input vec3 vDir
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec3 d = normalize(vDir);
  float e = d.y;
  vec3 zenith = mix(vec3(0.015, 0.015, 0.06), vec3(0.16, 0.07, 0.32), sun);
  vec3 c = mix(qHorizon(sun), zenith, pow(clamp(e, 0.0, 1.0), 0.5));
  vec3 cell = floor(d * 140.0);
  float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
  vec3 f = fract(d * 140.0) - 0.5;
  float star = step(0.992, h) * smoothstep(0.3, 0.0, length(f)) * (0.6 + 0.4 * sin(time * 3.0 + h * 50.0));
  c += star * (1.0 - sun) * smoothstep(0.0, 0.15, e) * vec3(0.9, 0.9, 1.0);
  float elev = mix(-0.25, 0.14, sun);
  vec3 sd = vec3(0.0, sin(elev), -cos(elev));
  float ang = acos(clamp(dot(d, sd), -1.0, 1.0));
  float radius = 0.13;
  float disc = 1.0 - smoothstep(radius - 0.004, radius, ang);
  float yy = (e - sd.y) / radius;
  float gap = yy < 0.0 ? step(fract(yy * 5.0 + time * 0.4), -yy * 0.55) : 0.0;
  vec3 sunColor = mix(stPalette(0.42), stPalette(0.88), clamp(yy * 0.5 + 0.5, 0.0, 1.0));
  c = mix(c, sunColor * 1.25, disc * (1.0 - gap));
  c += stPalette(0.6) * (exp(-ang * 9.0) * 0.55 + exp(-ang * 2.5) * 0.2) * (0.25 + 0.75 * sun);
  c += stPalette(0.8) * exp(-(time - 13.1) * 4.0) * step(13.1, time) * 0.6;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

const char* const kGroundVertex = R"GLSL(:name "ground vertex"
:input vec3 aPosition
:output vec3 vWorld
:output vec3 vViewPos
:global mat4 gView
:global mat4 gTransformation
SHADER {
  vec4 p = vec4(aPosition + vec3(0.0, -22.0, 0.0), 1.0);
  vWorld = p.xyz;
  vViewPos = (p * gView).xyz;
  gl_Position = p * gTransformation;
}
)GLSL";

const char* const kGroundFragment = R"GLSL(:name "ground"
:param float sun
:param float time
:param sampler2D noise
:input vec3 vWorld
:input vec3 vViewPos
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  float t = time;
  float drop = smoothstep(13.05, 13.15, t);
  vec2 g = vWorld.xz / 6.0 + vec2(0.0, t * (0.4 + 1.6 * drop));
  vec2 gd = abs(fract(g - 0.5) - 0.5) / fwidth(g);
  float line = 1.0 - min(min(gd.x, gd.y), 1.0);
  float r = length(vWorld.xz);
  float bar = fract((t - 13.1) / 1.5);
  float build = smoothstep(0.0, 13.1, t);
  float wave = exp(-abs(r - bar * 70.0) * 0.25) * (0.4 + 0.6 * build) * (1.0 - bar * 0.7);
  float n = texture(noise, vWorld.xz / 90.0).a;
  vec3 base = mix(vec3(0.03, 0.02, 0.08), vec3(0.11, 0.04, 0.17), n);
  vec3 lineColor = mix(stCool(0.75), stPalette(0.45), clamp(r / 140.0, 0.0, 1.0));
  lineColor = mix(lineColor, stPalette(0.7), sun * 0.6);
  vec3 c = base + line * lineColor * (0.55 + 0.6 * wave + 0.35 * drop) + wave * vec3(0.45, 0.12, 0.38);
  c += stPalette(0.45) * exp(-r * 0.07) * (0.12 + 0.45 * build) * (0.7 + 0.3 * (1.0 - bar));
  c += stPalette(0.65) * sun * 0.5 * exp(-abs(vWorld.x) * 0.02) * smoothstep(0.0, -300.0, vWorld.z);
  c = stFog(c, vViewPos, qHorizon(sun), 0.0055);
  c += stPalette(0.8) * exp(-(t - 13.1) * 4.0) * step(13.1, t) * 0.6;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

const char* const kRingsVertex = R"GLSL(:name "rings vertex"
:param float time
:param vec4 shape
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output vec2 vUV
:output float vLayer
:global mat4 gView
:global mat4 gTransformation
mat3 rRotX(float a) {
  float c = cos(a);
  float s = sin(a);
  return mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c);
}
mat3 rRotZ(float a) {
  float c = cos(a);
  float s = sin(a);
  return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}
SHADER {
  float i = float(gl_InstanceID);
  float spin = smoothstep(11.0, 14.5, time);
  // The rings spin up over 11..14.5 s: the angle is the integral of a speed
  // that ramps from 0 to 1, so they never whip faster than they settle.
  float u = clamp(time - 11.0, 0.0, 3.5);
  float turned = u * u / 7.0 + max(time - 14.5, 0.0);
  float scale = (1.0 + i * 0.22) * (1.0 + 0.09 * shape.x + 0.1 * shape.z);
  mat3 r = rRotX(turned * (0.35 + 0.2 * i) + spin * i * 1.3) * rRotZ(turned * (0.25 - 0.12 * i));
  vec3 p = r * (aPosition * scale);
  p.y += 0.5 + 1.2 * sin(time * 0.8 + i * 2.0);
  vec4 wp = vec4(p, 1.0);
  vNormal = (vec4(r * aNormal, 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  vUV = aTexCoord;
  vLayer = i + 1.5 * (1.0 - shape.y) + 1.5 * shape.z;
  gl_Position = wp * gTransformation;
}
)GLSL";

const char* const kRingsFragment = R"GLSL(:name "rings"
:param float sun
:param float time
:input vec3 vNormal
:input vec3 vViewPos
:input vec2 vUV
:input float vLayer
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec3 base = stPalette(0.30 + 0.08 * vLayer);
  vec3 c = stShade(base, vNormal, vViewPos, 0.8, 1.0);
  float dash = step(0.5, fract(vUV.x * 24.0 - time * (0.5 + vLayer * 0.3)));
  float beat = exp(-fract((time - 13.1) / 0.375) * 5.0) * step(13.1, time);
  float band = 1.0 - smoothstep(0.12, 0.2, abs(vUV.y - 0.5));
  c += dash * band * stCool(0.8) * (0.35 + 0.9 * beat);
  c = stFog(c, vViewPos, qHorizon(sun), 0.004);
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

// Sparks spiralling up from the ground, one instance each, as billboards.
const char* const kSparksVertex = R"GLSL(:name "sparks vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:output vec2 vUV
:output float vGlow
:global mat4 gView
:global mat4 gProjection
SHADER {
  float i = float(gl_InstanceID);
  float h1 = fract(sin(i * 12.9898) * 43758.5453);
  float h2 = fract(sin(i * 78.233) * 43758.5453);
  float life = fract(time * (0.06 + 0.05 * h1) + h2);
  float ang = h1 * 6.2831853 + time * (0.25 + 0.35 * h2);
  float radius = 3.0 + 18.0 * h2 + life * 5.0;
  vec3 p = vec3(cos(ang) * radius, -20.0 + life * 44.0, sin(ang) * radius);
  vec4 view = vec4(p, 1.0) * gView;
  view.xy += aPosition.xy * (0.35 + 0.45 * h1);
  gl_Position = view * gProjection;
  vUV = aTexCoord;
  vGlow = sin(life * 3.14159265) * (0.35 + 0.65 * h1);
}
)GLSL";

const char* const kSparksFragment = R"GLSL(:name "sparks"
:param float sun
:input vec2 vUV
:input float vGlow
:output vec4 fragColor
SHADER {
  float d = length(vUV - 0.5) * 2.0;
  float a = 1.0 - smoothstep(0.0, 1.0, d);
  a = a * a * vGlow;
  if (a < 0.01) discard;
  fragColor = vec4(mix(stCool(0.9), stPalette(0.75), sun) * 1.3, a);
}
)GLSL";

// quibo's state, shared by everything that reacts to it: x = "Dist" (how far
// the triangles have burst apart), y = cube (1) .. sphere (0) from "Ratio",
// z = spikiness (Ratio below 0), w = the beat pulse.
const char* const kQuiboShape = R"GLSL(:name "quibo shape"
:returns vec4
:param float Dist
:param float Ratio
:param float time
SHADER {
  float cube = clamp(Ratio / 4.5, 0.0, 1.0);
  float spike = clamp(-Ratio * 2.0, 0.0, 1.0);
  float beat = exp(-fract((time - 13.1) / 0.375) * 4.0);
  return vec4(Dist, cube, spike, beat);
}
)GLSL";

// Every triangle is pushed out from the centre along the direction of its own
// centre by shape.x; the surface blends cube -> sphere -> spiky blob.
const char* const kQuiboVertex = R"GLSL(:name "quibo vertex"
:param vec4 shape
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aBinormal
:output vec3 vViewPos
:output vec2 vBary
:output float vPiece
:global mat4 gView
:global mat4 gTransformation
vec3 qShape(vec3 c, vec4 shape, float t) {
  vec3 s = normalize(c);
  vec3 p = mix(s * 1.25, c, shape.y);
  float spike = shape.z;
  float w = sin(s.x * 7.0 + t * 2.0) * sin(s.y * 7.0 - t * 1.3) * sin(s.z * 7.0 + t * 1.7);
  return p * (1.0 + spike * (0.15 + 0.4 * w));
}
mat3 qRotation(float a, float b) {
  float ca = cos(a);
  float sa = sin(a);
  float cb = cos(b);
  float sb = sin(b);
  mat3 ry = mat3(ca, 0.0, -sa, 0.0, 1.0, 0.0, sa, 0.0, ca);
  mat3 rx = mat3(1.0, 0.0, 0.0, 0.0, cb, sb, 0.0, -sb, cb);
  return rx * ry;
}
SHADER {
  float t = time;
  vec3 pc = qShape(aBinormal, shape, t);
  vec3 pv = qShape(aPosition, shape, t);
  float h = fract(sin(dot(aBinormal, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
  vec3 dir = normalize(pc);
  float push = shape.x * (0.22 + 0.3 * h + 0.04 * shape.w);
  float shrink = 1.0 - 0.2 * clamp(shape.x / 3.15, 0.0, 1.0);
  vec3 p = pc + dir * push + (pv - pc) * shrink;
  // It lands on the drop with a little overshoot and, before its instance
  // count drops at 47.1 s, collapses into a point instead of vanishing.
  float arrive = smoothstep(13.0, 13.35, t);
  float leave = smoothstep(46.45, 47.08, t);
  float size = arrive * (1.0 + 0.3 * sin(arrive * 3.14159265)) * (1.0 - leave * leave);
  p = qRotation(t * 0.45 + leave * 2.5, t * 0.31) * (p * 7.0 * size);
  vec4 wp = vec4(p, 1.0);
  vViewPos = (wp * gView).xyz;
  vBary = aTexCoord;
  vPiece = h;
  gl_Position = wp * gTransformation;
}
)GLSL";

const char* const kQuiboFragment = R"GLSL(:name "quibo"
:param float sun
:param float time
:input vec3 vViewPos
:input vec2 vBary
:input float vPiece
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec3 n = cross(dFdx(vViewPos), dFdy(vViewPos));
  vec3 base = stPalette(0.30 + 0.32 * vPiece);
  vec3 c = stShade(base, n, vViewPos, 0.9, 1.2);
  float e = min(min(vBary.x, vBary.y), 1.0 - vBary.x - vBary.y);
  float edge = 1.0 - smoothstep(0.015, 0.05 + 2.0 * fwidth(e), e);
  float beat = exp(-fract((time - 13.1) / 0.375) * 4.0);
  c += edge * stCool(0.85) * (0.6 + 0.8 * beat);
  c += sun * 0.3 * stPalette(0.7) * max(n.z, 0.0) / (length(n) + 1e-6);
  c += stCool(0.95) * smoothstep(46.45, 47.08, time) * 1.2;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

std::string Fragment(const char* stub) { return LitFragmentStub(stub, kHorizon); }

}  // namespace

DocumentBuilder BuildQuibo(const Assets& assets) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "kamera", 42.0f, vec3(4.59f, 0.0f, 0.0f), 1.0f, 0.5f, 1000.0f);
    const NodeId time = AddTime(doc, "time");
    const NodeId noise = AddTexture(doc, assets.noise, "noise");

    const NodeId nap = AddStub(doc, kNapStub, "napstub");
    doc.SetSlotDefault(nap, "Ratio", 0.0f);

    // Sky dome.
    const NodeId skyVertex = AddStub(doc, kSkyVertexStub);
    const NodeId skyFragment = AddStub(doc, Fragment(kSkyFragment));
    doc.ConnectValue(skyFragment, "sun", nap, 0.0f);
    doc.ConnectValue(skyFragment, "time", time, 0.0f);
    const NodeId sky = AddDrawable(doc, "sky", AddMesh(doc, MakeSphere(500.0f, 32, 16, kPosition)),
                                   AddMaterial(doc, skyVertex, skyFragment, "sky"));

    // Ground grid.
    const NodeId groundVertex = AddStub(doc, kGroundVertex);
    const NodeId groundFragment = AddStub(doc, Fragment(kGroundFragment));
    doc.ConnectValue(groundFragment, "sun", nap, 0.0f);
    doc.ConnectValue(groundFragment, "time", time, 0.0f);
    doc.Connect(groundFragment, "noise", noise);
    const NodeId ground = AddDrawable(doc, "ground", AddMesh(doc, MakePlane(800.0f, 800.0f, 8, 1.0f, kPosition)),
                                      AddMaterial(doc, groundVertex, groundFragment, "ground"));

    // Three rings, one instanced draw.
    // "quibostub" holds quibo's animated state; the rings react to it too.
    const NodeId shape = AddStub(doc, kQuiboShape, "quibostub");
    doc.SetSlotDefault(shape, "Dist", 0.0f);
    doc.SetSlotDefault(shape, "Ratio", 4.5f);
    doc.ConnectValue(shape, "time", time, 0.0f);

    const NodeId ringsVertex = AddStub(doc, kRingsVertex);
    doc.ConnectValue(ringsVertex, "time", time, 0.0f);
    doc.ConnectValue(ringsVertex, "shape", shape, vec4(0, 1, 0, 0));
    const NodeId ringsFragment = AddStub(doc, Fragment(kRingsFragment));
    doc.ConnectValue(ringsFragment, "sun", nap, 0.0f);
    doc.ConnectValue(ringsFragment, "time", time, 0.0f);
    const NodeId rings =
        AddDrawable(doc, "rings", AddMesh(doc, MakeTorus(9.5f, 0.26f, 96, 8, kPosition | kTexCoord | kNormal)),
                    AddMaterial(doc, ringsVertex, ringsFragment, "rings"));
    doc.SetSlotDefault(rings, "Instances", 3.0f);

    // quibo itself.
    const NodeId quiboVertex = AddStub(doc, kQuiboVertex);
    doc.ConnectValue(quiboVertex, "shape", shape, vec4(0, 1, 0, 0));
    doc.ConnectValue(quiboVertex, "time", time, 0.0f);
    const NodeId quiboFragment = AddStub(doc, Fragment(kQuiboFragment));
    doc.ConnectValue(quiboFragment, "sun", nap, 0.0f);
    doc.ConnectValue(quiboFragment, "time", time, 0.0f);
    const NodeId quibo = AddDrawable(doc, "quibo", AddMesh(doc, MakeShatterCube(6)),
                                     AddMaterial(doc, quiboVertex, quiboFragment, "quibo"));
    doc.SetSlotDefault(quibo, "Instances", 0.0f);

    const NodeId sparksVertex = AddStub(doc, kSparksVertex);
    doc.ConnectValue(sparksVertex, "time", time, 0.0f);
    const NodeId sparksFragment = AddStub(doc, Fragment(kSparksFragment));
    doc.ConnectValue(sparksFragment, "sun", nap, 0.0f);
    const NodeId sparks = AddDrawable(doc, "sparks", AddMesh(doc, MakeScreenQuad(kPosition | kTexCoord)),
                                      AddMaterial(doc, sparksVertex, sparksFragment, "sparks"));
    doc.SetSlotDefault(sparks, "Instances", 160.0f);

    const NodeId world = AddDrawable(doc, "world", 0, 0);
    doc.SetSlotDefault(world, "Rotate", vec3(3.14159265f, 0.0f, 0.0f));
    // Front to back, so the depth test can skip shading what is hidden.
    // The sparks blend over everything else, so they come last.
    doc.ConnectList(world, "Children", {quibo, rings, ground, sky, sparks});

    AddScene(doc, camera, {world});
    return doc;
}

}  // namespace author
