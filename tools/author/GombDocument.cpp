// 72 to 84 s: spheres. A big chrome-and-candy sphere breathes in the middle
// while three rings of small spheres orbit and bounce on the beat over a grid;
// the camera's shake runs on a Time node, so the hand-held wobble is part of
// the document.

#include "tools/author/Documents.h"

namespace author {

namespace {

const char* const kEnvironment = R"GLSL(vec3 gSky(vec3 d) {
  float e = d.y;
  vec3 c = mix(vec3(0.55, 0.20, 0.38), vec3(0.06, 0.04, 0.16), pow(clamp(e, 0.0, 1.0), 0.5));
  c = mix(c, vec3(0.03, 0.02, 0.07), smoothstep(0.0, -0.25, e));
  float sun = max(dot(d, normalize(vec3(-0.3, 0.25, -1.0))), 0.0);
  return c + stPalette(0.75) * (pow(sun, 60.0) * 1.5 + pow(sun, 6.0) * 0.25);
}
)GLSL";

const char* const kSkyFragment = R"GLSL(:name "sky"
:param float time
:input vec3 vDir
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec3 c = gSky(normalize(vDir)) + vec3(1.0, 0.92, 0.85) * exp(-(time - 72.0) * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

const char* const kFloorVertex = R"GLSL(:name "floor vertex"
:input vec3 aPosition
:output vec3 vWorld
:output vec3 vViewPos
:output vec3 vEye
:global mat4 gView
:global mat4 gTransformation
SHADER {
  vec4 p = vec4(aPosition + vec3(0.0, -9.0, 0.0), 1.0);
  vWorld = p.xyz;
  vViewPos = (p * gView).xyz;
  vEye = (vec4(0.0, 0.0, 0.0, 1.0) * inverse(gView)).xyz;
  gl_Position = p * gTransformation;
}
)GLSL";

const char* const kFloorFragment = R"GLSL(:name "floor"
:param float time
:input vec3 vWorld
:input vec3 vViewPos
:input vec3 vEye
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec2 g = vWorld.xz / 5.0;
  vec2 gd = abs(fract(g - 0.5) - 0.5) / fwidth(g);
  float line = 1.0 - min(min(gd.x, gd.y), 1.0);
  float r = length(vWorld.xz);
  // The music's last bar (82.5 s on) has no drums: no pulse either.
  float beat = exp(-fract((time - 72.0) / 0.375) * 4.0) * step(time, 82.5);
  float pulse = exp(-abs(r - fract((time - 72.0) / 1.5) * 90.0) * 0.2);
  vec3 c = vec3(0.035, 0.025, 0.08) + line * mix(stCool(0.7), stPalette(0.5), pulse) * (0.45 + 0.4 * beat);
  c += stPalette(0.4) * exp(-r * 0.12) * 0.35;
  // The floor melts into the sky behind it well before its edge, so the
  // horizon is the sky's, not the end of a square.
  float dist = length(vViewPos);
  vec3 behind = gSky(normalize(vWorld - vEye));
  c = mix(c, behind, max(1.0 - exp(-dist * 0.008), smoothstep(230.0, 420.0, dist)));
  c += vec3(1.0, 0.92, 0.85) * exp(-(time - 72.0) * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

const char* const kBigSphereVertex = R"GLSL(:name "big sphere vertex"
:param float time
:input vec3 aPosition
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output float vIndex
:global mat4 gView
:global mat4 gTransformation
SHADER {
  float t = time - 72.0;
  float beat = exp(-fract(t / 0.375) * 4.0) * step(t, 10.5);
  vec3 n = aNormal;
  float wob = sin(n.y * 9.0 + t * 3.0) * sin(n.x * 7.0 - t * 2.0) * (0.25 + 0.5 * beat);
  vec4 wp = vec4(n * (7.0 * (1.0 + 0.06 * beat) + wob), 1.0);
  vNormal = (vec4(n, 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  vIndex = 0.0;
  gl_Position = wp * gTransformation;
}
)GLSL";

// Three rings of twelve, hopping on the beat; vIndex 1..36.
const char* const kOrbitersVertex = R"GLSL(:name "orbiters vertex"
:param float time
:input vec3 aPosition
:input vec3 aNormal
:output vec3 vNormal
:output vec3 vViewPos
:output float vIndex
:global mat4 gView
:global mat4 gTransformation
SHADER {
  float i = float(gl_InstanceID);
  float t = time - 72.0;
  float beat = exp(-fract(t / 0.375) * 4.0) * step(t, 10.5);
  float k = mod(i, 3.0);
  float j = floor(i / 3.0);
  float dir = k == 1.0 ? -1.0 : 1.0;
  float a = j / 12.0 * 6.2831853 + t * (0.55 - 0.12 * k) * dir + k * 0.7;
  float radius = 13.0 + 5.5 * k;
  float hop = abs(sin((t / 0.75 + j * 0.25 + k * 0.33) * 3.14159265));
  vec3 centre = vec3(cos(a) * radius, -6.5 + k * 1.2 + hop * (2.0 + k), sin(a) * radius);
  vec4 wp = vec4(centre + aNormal * (1.1 + 0.35 * k + 0.25 * beat), 1.0);
  vNormal = (vec4(aNormal, 0.0) * gView).xyz;
  vViewPos = (wp * gView).xyz;
  vIndex = i + 1.0;
  gl_Position = wp * gTransformation;
}
)GLSL";

const char* const kSpheresFragment = R"GLSL(:name "spheres"
:param float time
:param vec4 accent
:input vec3 vNormal
:input vec3 vViewPos
:input float vIndex
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  vec3 n = normalize(vNormal);
  vec3 v = normalize(-vViewPos);
  vec3 base = vIndex < 0.5 ? vec3(0.10, 0.08, 0.16) : stPalette(0.35 + 0.5 * fract(vIndex * 0.618));
  float gloss = vIndex < 0.5 ? 1.0 : 0.6;
  vec3 c = stShade(base, n, vViewPos, gloss, 1.0);
  vec3 r = reflect(-v, n);
  float fres = 0.25 + 0.75 * pow(1.0 - max(dot(n, v), 0.0), 2.0);
  c += gSky(r) * fres * (vIndex < 0.5 ? 0.9 : 0.35);
  float stripe = vIndex < 0.5 ? smoothstep(0.85, 1.0, sin(n.y * 30.0 + time * 4.0)) : 0.0;
  c += stripe * accent.rgb * accent.a;
  c = stFog(c, vViewPos, gSky(vec3(0.0, 0.0, -1.0)), 0.004);
  c += vec3(1.0, 0.92, 0.85) * exp(-(time - 72.0) * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

}  // namespace

DocumentBuilder BuildGomb(const Assets&) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 48.0f, vec3(0.3f, 0.35f, 0.0f), 1.0f, 0.5f, 1000.0f);
    const NodeId time = AddTime(doc, "time");
    const NodeId shake = AddFloat(doc, 0.45f, "shake");
    doc.ConnectValue(camera, "Shake", shake, 0.0f);
    doc.ConnectValue(camera, "ShakeTime", time, 0.0f);
    doc.SetSlotDefault(camera, "ShakeSpeed", 2.2f);

    const NodeId skyFragment = AddStub(doc, LitFragmentStub(kSkyFragment, kEnvironment));
    doc.ConnectValue(skyFragment, "time", time, 0.0f);
    const NodeId sky = AddDrawable(doc, "sky", AddMesh(doc, MakeSphere(500.0f, 32, 16, kPosition)),
                                   AddMaterial(doc, AddStub(doc, kSkyVertexStub), skyFragment, "sky"));

    const NodeId floorFragment = AddStub(doc, LitFragmentStub(kFloorFragment, kEnvironment));
    doc.ConnectValue(floorFragment, "time", time, 0.0f);
    const NodeId ground = AddDrawable(doc, "floor", AddMesh(doc, MakePlane(900.0f, 900.0f, 8, 1.0f, kPosition)),
                                      AddMaterial(doc, AddStub(doc, kFloorVertex), floorFragment, "floor"));

    // One fragment stub shades both: vIndex 0 is the big sphere.
    const NodeId spheresFragment = AddStub(doc, LitFragmentStub(kSpheresFragment, kEnvironment));
    doc.ConnectValue(spheresFragment, "time", time, 0.0f);
    const NodeId accent = doc.AddNode("Vec4", "stripe colour");
    doc.SetVec4(accent, vec4(0.15f, 0.88f, 0.84f, 0.6f));
    doc.ConnectValue(spheresFragment, "accent", accent, vec4(0, 0, 0, 0));

    const NodeId bigVertex = AddStub(doc, kBigSphereVertex);
    doc.ConnectValue(bigVertex, "time", time, 0.0f);
    const NodeId big = AddDrawable(doc, "gomb", AddMesh(doc, MakeSphere(1.0f, 40, 20, kPosition | kNormal)),
                                   AddMaterial(doc, bigVertex, spheresFragment, "gomb"));

    const NodeId orbitersVertex = AddStub(doc, kOrbitersVertex);
    doc.ConnectValue(orbitersVertex, "time", time, 0.0f);
    const NodeId orbiters = AddDrawable(doc, "orbiters", AddMesh(doc, MakeSphere(1.0f, 16, 8, kPosition | kNormal)),
                                        AddMaterial(doc, orbitersVertex, spheresFragment, "orbiters"));
    doc.SetSlotDefault(orbiters, "Instances", 36.0f);

    // Front to back, so the depth test can skip shading what is hidden.
    AddScene(doc, camera, {big, orbiters, ground, sky});
    return doc;
}

}  // namespace author
