// The closing, 107.624 s to the end: the striped sun of the opening over a
// scrolling grid, the title and a last word dropping into place, then a fade
// to black that is complete by 111.7 s.

#include "tools/author/Documents.h"

namespace author {

namespace {

// sunDisc = (x, y of the centre above the horizon, radius), in screen heights.
const char* const kBackdropFragment = R"GLSL(:name "sunset"
:param float time
:param vec3 sunDisc
:input vec2 vUV
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  float t = time - 107.624;
  float aspect = gRenderTargetSize.x / gRenderTargetSize.y;
  vec2 q = vec2((vUV.x - 0.5) * aspect, vUV.y - 0.42);
  vec3 sky = mix(vec3(0.95, 0.36, 0.38), vec3(0.10, 0.05, 0.25), pow(clamp(q.y / 0.58, 0.0, 1.0), 0.6));
  vec2 s = q - sunDisc.xy;
  float r = length(s) / sunDisc.z;
  float gap = s.y < 0.0 ? step(fract(s.y * 22.0 + t * 0.6), -s.y * 4.5) : 0.0;
  vec3 sunColor = mix(stPalette(0.42), stPalette(0.88), clamp(s.y / (2.0 * sunDisc.z) + 0.5, 0.0, 1.0));
  sky = mix(sky, sunColor * 1.2, (1.0 - smoothstep(0.98, 1.0, r)) * (1.0 - gap));
  sky += stPalette(0.6) * exp(-max(r - 1.0, 0.0) * 3.0) * 0.25;
  float depth = 0.09 / max(-q.y, 0.002);
  vec2 g = vec2(q.x * depth * 6.0, depth * 6.0 + t * 3.0);
  vec2 gd = abs(fract(g - 0.5) - 0.5) / max(fwidth(g), vec2(1e-4));
  float line = (1.0 - min(min(gd.x, gd.y), 1.0)) * smoothstep(0.0, 0.02, -q.y);
  vec3 floorColor = vec3(0.04, 0.02, 0.09) + line * mix(stCool(0.8), stPalette(0.5), clamp(depth * 0.2, 0.0, 1.0));
  floorColor = mix(floorColor, vec3(0.95, 0.36, 0.38), exp(min(q.y, 0.0) * 30.0) * 0.8);
  vec3 c = q.y > 0.0 ? sky : floorColor;
  c += vec3(1.0, 0.9, 0.8) * exp(-t * 5.0) * 0.8;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), 1.0);
}
)GLSL";

const char* const kTextVertex = R"GLSL(:name "closing text vertex"
:param float time
:input vec3 aPosition
:input vec2 aTexCoord
:input vec3 aNormal
:input vec3 aBinormal
:output vec2 vUV
:output float vAlpha
:output float vAlong
:output float vLine
:global mat4 gTransformation
SHADER {
  float t = time - 107.624;
  float along = aNormal.z;
  // Everything has landed by 1.3 s, leaving the message to be read before
  // the fade.
  float a = clamp((t - 0.05 - aBinormal.z * 0.3 - along * 0.35) / 0.3, 0.0, 1.0);
  float e = 1.0 - a;
  vec3 p = aPosition;
  p.y += e * e * e * 30.0;
  p.z += e * 12.0;
  p *= 1.0 + 0.015 * t;
  vUV = aTexCoord;
  vAlpha = a;
  vAlong = along;
  vLine = aBinormal.z;
  gl_Position = vec4(p, 1.0) * gTransformation;
}
)GLSL";

const char* const kTextFragment = R"GLSL(:name "closing text"
:param float time
:param sampler2D font
:input vec2 vUV
:input float vAlpha
:input float vAlong
:input float vLine
:output vec4 fragColor
:global vec2 gRenderTargetSize
SHADER {
  float d = texture(font, vUV).a;
  float w = fwidth(d) * 0.75 + 0.004;
  float fill = stText(d, w);
  float shadow = smoothstep(0.05, 0.5, d) * 0.7;
  vec3 col = vLine < 0.5 ? stPalette(0.85 + 0.15 * vAlong) : (vLine < 1.5 ? stCool(0.85) : stPalette(0.6));
  float sweep = exp(-abs(vAlong - fract((time - 107.624) * 0.5) * 1.5) * 8.0);
  vec3 c = mix(vec3(0.05, 0.02, 0.1), col + sweep * 0.3, fill);
  float alpha = max(fill, shadow) * vAlpha;
  if (alpha < 0.01) discard;
  fragColor = vec4(stFinish(c, gl_FragCoord.xy, gRenderTargetSize), alpha);
}
)GLSL";

const char* const kFadeVertex = R"GLSL(:name "fade vertex"
:input vec3 aPosition
SHADER {
  gl_Position = vec4(aPosition.xy, -0.9999, 1.0);
}
)GLSL";

const char* const kFadeFragment = R"GLSL(:name "fade"
:param float time
:output vec4 fragColor
SHADER {
  fragColor = vec4(0.0, 0.0, 0.0, smoothstep(110.3, 111.7, time));
}
)GLSL";

}  // namespace

DocumentBuilder BuildSzavazz(const Assets& assets) {
    DocumentBuilder doc;
    const NodeId camera = AddCamera(doc, "camera", 60.0f, vec3(0, 0, 0));
    const NodeId time = AddTime(doc, "time");
    const NodeId font = AddTexture(doc, assets.font.Texture(), "font");
    const Mesh quad = MakeScreenQuad(kPosition | kTexCoord);
    const NodeId quadMesh = AddMesh(doc, quad, "screen quad");

    const NodeId backdropFragment = AddStub(doc, LitFragmentStub(kBackdropFragment));
    doc.ConnectValue(backdropFragment, "time", time, 0.0f);
    const NodeId sunDisc = doc.AddNode("Vec3", "sun disc");
    doc.SetVec3(sunDisc, vec3(0.0f, 0.16f, 0.26f));
    doc.ConnectValue(backdropFragment, "sunDisc", sunDisc, vec3(0, 0, 0));
    const NodeId backdrop =
        AddDrawable(doc, "sunset", quadMesh,
                    AddMaterial(doc, AddStub(doc, ScreenQuadVertexStub(0.9999f)), backdropFragment, "sunset"));

    const Mesh text = LayoutText(
        assets.font, {{"vyn", 22.0f, 4.0f}, {"thanks for watching", 5.5f, -6.0f}, {"now go and vote!", 4.0f, -13.0f}},
        0.0f);
    const NodeId textVertex = AddStub(doc, kTextVertex);
    doc.ConnectValue(textVertex, "time", time, 0.0f);
    const NodeId textFragment = AddStub(doc, LitFragmentStub(kTextFragment));
    doc.ConnectValue(textFragment, "time", time, 0.0f);
    doc.Connect(textFragment, "font", font);
    const NodeId message =
        AddDrawable(doc, "message", AddMesh(doc, text), AddMaterial(doc, textVertex, textFragment, "message"));

    const NodeId fadeFragment = AddStub(doc, kFadeFragment);
    doc.ConnectValue(fadeFragment, "time", time, 0.0f);
    const NodeId fade =
        AddDrawable(doc, "fade", quadMesh, AddMaterial(doc, AddStub(doc, kFadeVertex), fadeFragment, "fade"));

    AddScene(doc, camera, {backdrop, message, fade});
    return doc;
}

}  // namespace author
