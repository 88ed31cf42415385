#include "tools/racegen/shaders.h"

#include <fstream>
#include <string>

namespace racegen {

namespace {

bool write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// The sun's direction, the same as the one the terrain's picture is lit by.
const char* const kSun = "float3(-0.45, 0.75, -0.48)";

}  // namespace

bool write_shaders(const std::filesystem::path& root) {
  const std::filesystem::path dir = root / "shaders";
  bool ok = true;
  // Models: the texture lit by the sun over a soft ambient light; surfaces
  // without a normal take the full light.
  ok = ok && write_text(dir / "default.vs",
                        std::string("void main(float4 pos : POSITION, float3 normal : NORMAL, float2 uv : TEXCOORD0,\n"
                                    "          uniform float4x4 MVPM, uniform float4x4 MM,\n"
                                    "          out float4 opos : POSITION, out float2 ouv : TEXCOORD0,\n"
                                    "          out float light : TEXCOORD1) {\n"
                                    "  opos = mul(MVPM, pos);\n"
                                    "  ouv = uv;\n"
                                    "  float3 n = mul((float3x3)MM, normal);\n"
                                    "  float l = dot(n, n);\n"
                                    "  float sun = l > 0.000001 ? max(dot(n, normalize(") +
                            kSun +
                            ")) / sqrt(l), 0.0) : 0.8;\n"
                            "  light = 0.55 + 0.6 * sun;\n"
                            "}\n");
  ok = ok && write_text(dir / "default.fs",
                        "float4 main(float2 uv : TEXCOORD0, float light : TEXCOORD1,\n"
                        "            uniform sampler2D Texture1) : COLOR {\n"
                        "  float4 c = tex2D(Texture1, uv);\n"
                        "  return float4(min(c.rgb * light, 1.0), c.a);\n"
                        "}\n");
  // The sky dome: the gradient from the material's top colour (row 0) to its
  // horizon colour (row 1), and two layers of the texture's clouds (alpha)
  // drifting by the dome's four offsets, in the cloud colour (row 2).
  ok = ok && write_text(dir / "sky.vs",
                        "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, uniform float4x4 MVPM,\n"
                        "          uniform float4 rad_array,\n"
                        "          out float4 opos : POSITION, out float2 ouv : TEXCOORD0,\n"
                        "          out float2 near : TEXCOORD1, out float2 far : TEXCOORD2) {\n"
                        "  opos = mul(MVPM, pos);\n"
                        "  ouv = uv;\n"
                        "  near = uv + float2(rad_array.x, rad_array.y);\n"
                        "  far = uv * 1.7 + float2(-rad_array.z, rad_array.w);\n"
                        "}\n");
  ok = ok && write_text(dir / "sky.fs",
                        "float4 main(float2 uv : TEXCOORD0, float2 near : TEXCOORD1, float2 far : TEXCOORD2,\n"
                        "            uniform sampler2D Texture1, uniform float4x4 material) : COLOR {\n"
                        "  float r = saturate(length(uv * 2.0 - 1.0));\n"
                        "  float3 sky = lerp(material[0].xyz, material[1].xyz, pow(r, 2.2));\n"
                        "  float cloud = tex2D(Texture1, near).a * 0.7 + tex2D(Texture1, far).a * 0.45;\n"
                        "  cloud = smoothstep(0.3, 0.85, cloud) * (1.0 - smoothstep(0.93, 1.0, r));\n"
                        "  return float4(lerp(sky, material[2].xyz, cloud * material[2].w), 1.0);\n"
                        "}\n");
  // The water: the surface rises and falls with the phase, and two layers
  // of the texture drift across each other; one turn of the phase moves
  // them by whole tiles, so the wrap is seamless.
  ok = ok && write_text(dir / "water.vs",
                        "void main(float4 pos : POSITION, float2 uv : TEXCOORD0, uniform float4x4 MVPM,\n"
                        "          uniform float4 rad_array,\n"
                        "          out float4 opos : POSITION, out float2 one : TEXCOORD0, out float2 two : TEXCOORD1,\n"
                        "          out float shine : TEXCOORD2) {\n"
                        "  float phase = rad_array.x;\n"
                        "  float4 p = pos;\n"
                        "  p.y += sin(phase + pos.x * 0.35 + pos.z * 0.2) * 0.04 * rad_array.y;\n"
                        "  opos = mul(MVPM, p);\n"
                        "  one = uv + float2(phase * 0.1591549, 0.0);\n"
                        "  two = uv * 1.3 + float2(0.0, -phase * 0.1591549);\n"
                        "  shine = 0.5 + 0.5 * sin(phase * 2.0 + pos.x * 0.5 - pos.z * 0.3);\n"
                        "}\n");
  ok = ok && write_text(dir / "water.fs",
                        "float4 main(float2 one : TEXCOORD0, float2 two : TEXCOORD1, float shine : TEXCOORD2,\n"
                        "            uniform sampler2D Texture1) : COLOR {\n"
                        "  float4 c = (tex2D(Texture1, one) + tex2D(Texture1, two)) * 0.5;\n"
                        "  return float4(c.rgb * (0.9 + 0.25 * shine), 1.0);\n"
                        "}\n");
  return ok;
}

}  // namespace racegen
