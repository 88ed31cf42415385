// Cg programs through the Direct3D binding: compiled for the runtime's
// OpenGL profiles, fed with Direct3D matrices, textures and declarations.
#include <Cg/cgD3D9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace {

const char* kVertexSource = R"(
void main(float4 pos : POSITION, float4 col : COLOR0, float2 uv : TEXCOORD0,
          out float4 opos : POSITION, out float4 ocol : COLOR0, out float2 ouv : TEXCOORD0,
          uniform float4x4 MVPM) {
  opos = mul(MVPM, pos);
  ocol = col;
  ouv = uv;
})";

// The fragment program multiplies the texel by the interpolated vertex colour and then by `tint`,
// channel by channel, so a white texel leaves colour times tint.
const char* kFragmentSource = R"(
float4 main(float4 col : COLOR0, float2 uv : TEXCOORD0, uniform sampler2D Texture1,
            uniform float4 tint) : COLOR {
  return tex2D(Texture1, uv) * col * tint;
})";

// The layout must match the `full` declaration below: the colour sits at byte 12, after three
// floats, and the texture coordinate at byte 16, after the 4-byte D3DCOLOR, giving a 24-byte
// stride.
struct vertex {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

TEST(CgD3D9, ProgramsDrawWithDirect3DMatricesAndColours) {
  device_fixture f;
  IDirect3DDevice9* dev = f.device();
  ASSERT_NE(dev, nullptr);
  CGcontext context = cgCreateContext();
  ASSERT_EQ(cgD3D9SetDevice(dev), D3D_OK);
  CGprofile vp = cgD3D9GetLatestVertexProfile(), fp = cgD3D9GetLatestPixelProfile();
  ASSERT_NE(vp, CG_PROFILE_UNKNOWN);
  CGprogram vs = cgCreateProgram(context, CG_SOURCE, kVertexSource, vp, "main",
                                 cgD3D9GetOptimalOptions(vp));
  CGprogram ps = cgCreateProgram(context, CG_SOURCE, kFragmentSource, fp, "main",
                                 cgD3D9GetOptimalOptions(fp));
  ASSERT_NE(vs, nullptr) << cgGetLastListing(context);
  ASSERT_NE(ps, nullptr) << cgGetLastListing(context);

  const D3DVERTEXELEMENT9 full[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
      {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END()};
  // This copy of the declaration drops the TEXCOORD0 element, and `vs` reads TEXCOORD0, so
  // validation is expected to fail.
  const D3DVERTEXELEMENT9 no_uv[] = {full[0], full[1], D3DDECL_END()};
  EXPECT_TRUE(cgD3D9ValidateVertexDeclaration(vs, full));
  EXPECT_FALSE(cgD3D9ValidateVertexDeclaration(vs, no_uv));

  ASSERT_EQ(cgD3D9LoadProgram(ps, CG_TRUE, 0), D3D_OK);
  ASSERT_EQ(cgD3D9LoadProgram(vs, CG_TRUE, 0), D3D_OK);
  IDirect3DVertexDeclaration9* decl = nullptr;
  ASSERT_EQ(dev->CreateVertexDeclaration(full, &decl), D3D_OK);

  // A white texture, a half-strength tint, and a translation by one unit to
  // the right handed over transposed, as the engine does.
  std::vector<uint8_t> tga = make_tga32(1, 1, {{255, 255, 255, 255}});
  IDirect3DTexture9* tex = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(dev, tga.data(), UINT(tga.size()), &tex), D3D_OK);
  CGparameter texture1 = cgGetNamedParameter(ps, "Texture1");
  CGparameter tint = cgGetNamedParameter(ps, "tint");
  CGparameter mvpm = cgGetNamedParameter(vs, "MVPM");
  EXPECT_EQ(cgD3D9SetSamplerState(texture1, D3DSAMP_MINFILTER, D3DTEXF_POINT), D3D_OK);
  EXPECT_EQ(cgD3D9SetTexture(texture1, tex), D3D_OK);
  const float half[4] = {0.5f, 1.0f, 1.0f, 1.0f};
  EXPECT_EQ(cgD3D9SetUniform(tint, half), D3D_OK);
  D3DXMATRIX move, moved;
  D3DXMatrixTranslation(&move, 1.0f, 0.0f, 0.0f);
  // D3DXMatrixTranslation puts the offset in `_41`, and the transpose moves it to `_14`. The test
  // expects this transposed matrix to shift the quad one unit right.
  D3DXMatrixTranspose(&moved, &move);
  EXPECT_EQ(cgD3D9SetUniformMatrix(mvpm, &moved), D3D_OK);
  // A null parameter is refused with D3DERR_INVALIDCALL, and the next line expects the refusal to
  // leave no Cg error recorded.
  EXPECT_EQ(cgD3D9SetUniform(nullptr, half), D3DERR_INVALIDCALL);
  EXPECT_EQ(cgGetError(), CG_NO_ERROR);

  ASSERT_EQ(cgD3D9BindProgram(vs), D3D_OK);
  ASSERT_EQ(cgD3D9BindProgram(ps), D3D_OK);
  dev->SetFVF(0);
  dev->SetVertexDeclaration(decl);
  const D3DCOLOR c = D3DCOLOR_XRGB(255, 0, 255);
  // The quad covers x from -1 to 0, the left half. After the +1 translation it covers the right
  // half, so pixel (10, 32) keeps the black clear colour and pixel (50, 32) is drawn.
  const vertex quad[] = {{-1, 1, 0.5f, c, 0, 0}, {-1, -1, 0.5f, c, 0, 1}, {0, 1, 0.5f, c, 1, 0},
                         {0, -1, 0.5f, c, 1, 1}};
  IDirect3DVertexBuffer9* vb = f.buffer(quad, sizeof quad);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  dev->SetStreamSource(0, vb, 0, sizeof(vertex));
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_TRUE(near(f.pixel(10, 32), {0, 0, 0, 255}));
  EXPECT_TRUE(near(f.pixel(50, 32), {128, 0, 255, 255}, 2));

  // Back to the fixed-function pipeline: the untransformed quad, lit black.
  dev->SetVertexShader(nullptr);
  dev->SetPixelShader(nullptr);
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  // This FVF describes the same 24-byte `vertex` layout, so it replaces the vertex declaration
  // without changing the stream.
  dev->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  EXPECT_TRUE(near(f.pixel(10, 32), {255, 0, 255, 255}));

  vb->Release();
  decl->Release();
  tex->Release();
  // The device binding is cleared before the context is destroyed, after all Direct3D objects have
  // been released.
  cgD3D9SetDevice(nullptr);
  cgDestroyContext(context);
}

}  // namespace
