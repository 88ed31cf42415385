// The device draws with Direct3D's conventions: checked on read-back pixels.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "device_fixture.h"

namespace {

// This matches the FVF XYZ | DIFFUSE, a 16-byte stride.
struct colored_vertex {
  float x, y, z;
  D3DCOLOR color;
};
// This matches the FVF XYZ | TEX1, a 20-byte stride.
struct textured_vertex {
  float x, y, z, u, v;
};

constexpr rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

class D3D9Device : public ::testing::Test {
 protected:
  // Each test gets a fresh 64 × 64 fixture whose target is cleared to black and depth to 1.0. The
  // assert ends the test before a null device is used.
  void SetUp() override {
    ASSERT_NE(f.device(), nullptr);
    dev = f.device();
    dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  }

  // Draws a strip of colour vertices from stream 0.
  void draw_colored(const std::vector<colored_vertex>& v, D3DPRIMITIVETYPE type, UINT count) {
    IDirect3DVertexBuffer9* vb = f.buffer(v.data(), UINT(v.size() * sizeof v[0]));
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    dev->SetStreamSource(0, vb, 0, sizeof(colored_vertex));
    // `count` is the number of primitives, not vertices: a 4-vertex strip is 2 triangles.
    EXPECT_EQ(dev->DrawPrimitive(type, 0, count), D3D_OK);
    vb->Release();
  }

  // A full-window quad with (0, 0) at the top left of the texture.
  void draw_textured_quad() {
    // Positions are given directly in clip space, relying on the device's identity transforms. v =
    // 0 is placed at the top edge, y = 1.
    const textured_vertex v[] = {
        {-1, 1, 0.5f, 0, 0}, {-1, -1, 0.5f, 0, 1}, {1, 1, 0.5f, 1, 0}, {1, -1, 0.5f, 1, 1}};
    IDirect3DVertexBuffer9* vb = f.buffer(v, sizeof v);
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    dev->SetStreamSource(0, vb, 0, sizeof(textured_vertex));
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    vb->Release();
  }

  IDirect3DTexture9* texture_from(const std::vector<uint8_t>& file) {
    IDirect3DTexture9* t = nullptr;
    // A failed load records a failure and returns null.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(dev, file.data(), UINT(file.size()), &t), D3D_OK);
    return t;
  }

  device_fixture f;
  IDirect3DDevice9* dev = nullptr;
};

// The vertex order is top-left, bottom-left, top-right, bottom-right, which draws two triangles as
// a strip. For example, quad(-1, -1, 0, 1, …) fills the left half of the window.
std::vector<colored_vertex> quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR c) {
  return {{x0, y1, z, c}, {x0, y0, z, c}, {x1, y1, z, c}, {x1, y0, z, c}};
}

TEST(D3D9Adapter, ModesChecksAndCaps) {
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  UINT count = d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
  std::vector<D3DDISPLAYMODE> modes(count);
  for (UINT i = 0; i < count; ++i)
    ASSERT_EQ(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &modes[i]), D3D_OK);
  auto listed = [&modes](UINT w, UINT h, UINT rate) {
    for (const D3DDISPLAYMODE& m : modes)
      if (m.Width == w && m.Height == h && m.RefreshRate == rate && m.Format == D3DFMT_X8R8G8B8) return true;
    return false;
  };
  // The common sizes of a window that fit on the display, every mode of the
  // display (at 60 Hz when it reports no rate), nothing else; smallest
  // first, each once.
  DEVMODEA desktop = {};
  ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &desktop));
  EXPECT_TRUE(listed(800, 600, 60));
  // 1920 × 1080 should be listed exactly when the registry's desktop mode is at least that large.
  EXPECT_EQ(listed(1920, 1080, 60), desktop.dmPelsWidth >= 1920 && desktop.dmPelsHeight >= 1080);
  EXPECT_FALSE(listed(1000, 700, 60));
  // Any 60 Hz mode larger than the desktop must be one of the display's own modes.
  for (const D3DDISPLAYMODE& m : modes)
    if (m.RefreshRate == 60 && (m.Width > desktop.dmPelsWidth || m.Height > desktop.dmPelsHeight)) {
      bool a_display_mode = false;
      DEVMODEA d = {};
      for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &d); ++i)
        a_display_mode = a_display_mode || (d.dmPelsWidth == m.Width && d.dmPelsHeight == m.Height);
      EXPECT_TRUE(a_display_mode) << m.Width << " x " << m.Height << " lies beyond the display";
    }
  DEVMODEA display = {};
  DWORD display_modes = 0;
  // Every display mode must be listed. A reported frequency of 0 or 1 stands for the default rate
  // and is matched against 60.
  for (; EnumDisplaySettingsA(nullptr, display_modes, &display); ++display_modes)
    EXPECT_TRUE(listed(display.dmPelsWidth, display.dmPelsHeight,
                       display.dmDisplayFrequency > 1 ? display.dmDisplayFrequency : 60))
        << display.dmPelsWidth << " x " << display.dmPelsHeight;
  EXPECT_GT(display_modes, 0u);
  // The comparison is strictly increasing by width, then height, then rate, so the same mode
  // cannot appear twice.
  for (UINT i = 1; i < count; ++i) {
    const D3DDISPLAYMODE &a = modes[i - 1], &b = modes[i];
    EXPECT_TRUE(a.Width < b.Width || (a.Width == b.Width && a.Height < b.Height) ||
                (a.Width == b.Width && a.Height == b.Height && a.RefreshRate < b.RefreshRate))
        << i;
  }
  D3DDISPLAYMODE m;
  // The index `count` is one past the last mode, so it must be refused.
  EXPECT_NE(d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, count, &m), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE), D3D_OK);
  for (D3DFORMAT depth : {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8})
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, depth),
              D3D_OK);
  // A colour format is not accepted as a depth-stencil format.
  EXPECT_NE(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                   D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8),
            D3D_OK);
  D3DCAPS9 caps;
  ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_NE(caps.VertexProcessingCaps, 0u);
  EXPECT_GE(caps.MaxAnisotropy, 1u);
  // An unknown SDK version yields no object.
  EXPECT_EQ(Direct3DCreate9(12345), nullptr);
  d3d->Release();
}

TEST_F(D3D9Device, ClearFillsTheViewportWithTheColour) {
  // The viewport is the left half: x 0, y 0, width 32, height 64, depth 0 to 1. A Clear with no
  // rectangles fills only the viewport.
  D3DVIEWPORT9 vp = {0, 0, 32, 64, 0, 1};
  ASSERT_EQ(dev->SetViewport(&vp), D3D_OK);
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0x10, 0x20, 0x30), 1.0f, 0);
  EXPECT_TRUE(near(f.pixel(5, 5), {0x10, 0x20, 0x30, 255}, 0));
  EXPECT_TRUE(near(f.pixel(40, 5), kBlack, 0));  // outside the viewport
  // 32 + 64 exceeds the 64-pixel-wide target, so the call is refused.
  D3DVIEWPORT9 too_big = {32, 0, 64, 64, 0, 1};
  EXPECT_EQ(dev->SetViewport(&too_big), D3DERR_INVALIDCALL);
}

TEST_F(D3D9Device, VertexColoursKeepTheByteOrderAndLightingDarkens) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // D3DCOLOR packs colour as ARGB. Red on the left and blue on the right catch a swap of the red
  // and blue bytes.
  draw_colored(quad(-1, -1, 0, 1, 0.5f, D3DCOLOR_XRGB(255, 0, 0)), D3DPT_TRIANGLESTRIP, 2);
  draw_colored(quad(0, -1, 1, 1, 0.5f, D3DCOLOR_XRGB(0, 0, 255)), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(10, 32), kRed));
  EXPECT_TRUE(near(f.pixel(50, 32), kBlue));
  // Lighting is on by default: without lights only the black ambient is left.
  dev->SetRenderState(D3DRS_LIGHTING, TRUE);
  draw_colored(quad(-1, -1, 1, 1, 0.5f, D3DCOLOR_XRGB(0, 255, 0)), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(10, 32), kBlack));
}

TEST_F(D3D9Device, CullModesMatchScreenWinding) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Top left, top right, bottom left: clockwise on the screen.
  const D3DCOLOR c = D3DCOLOR_XRGB(0, 255, 0);
  // Both triangles cover pixel (5, 5) near the top-left corner, so only culling decides whether it
  // turns green.
  std::vector<colored_vertex> clockwise = {{-1, 1, 0.5f, c}, {1, 1, 0.5f, c}, {-1, -1, 0.5f, c}};
  std::vector<colored_vertex> counter = {{-1, 1, 0.5f, c}, {-1, -1, 0.5f, c}, {1, 1, 0.5f, c}};
  const struct {
    DWORD mode;
    bool clockwise_drawn, counter_drawn;
  } cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
  for (const auto& k : cases) {
    dev->SetRenderState(D3DRS_CULLMODE, k.mode);
    // The target is cleared before each draw, so green left over from a previous draw cannot pass
    // for a new one.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    draw_colored(clockwise, D3DPT_TRIANGLELIST, 1);
    EXPECT_EQ(near(f.pixel(5, 5), kGreen), k.clockwise_drawn) << k.mode;
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    draw_colored(counter, D3DPT_TRIANGLELIST, 1);
    EXPECT_EQ(near(f.pixel(5, 5), kGreen), k.counter_drawn) << k.mode;
  }
}

TEST_F(D3D9Device, DepthRunsFromZeroToOne) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Red at depth 0.5 fills the window first. The green left half at 0.75 lies behind it and fails
  // the depth test, while the blue right half at 0.25 passes.
  draw_colored(quad(-1, -1, 1, 1, 0.5f, D3DCOLOR_XRGB(255, 0, 0)), D3DPT_TRIANGLESTRIP, 2);
  draw_colored(quad(-1, -1, 0, 1, 0.75f, D3DCOLOR_XRGB(0, 255, 0)), D3DPT_TRIANGLESTRIP, 2);
  draw_colored(quad(0, -1, 1, 1, 0.25f, D3DCOLOR_XRGB(0, 0, 255)), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(10, 32), kRed));   // behind: hidden
  EXPECT_TRUE(near(f.pixel(50, 32), kBlue));  // in front
  // In front of the near plane (z below 0) is clipped away.
  dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  // With identity transforms, z = −0.1 falls outside the 0 to 1 clip range.
  draw_colored(quad(-1, -1, 1, 1, -0.1f, D3DCOLOR_XRGB(255, 255, 255)), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(32, 32), kBlack));
}

TEST_F(D3D9Device, RowVectorTransformsMoveGeometry) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  D3DXMATRIX world, view, projection;
  // With identity view and projection, the translation shifts clip-space x by 1, so the quad moves
  // from -1..0 to 0..1.
  D3DXMatrixTranslation(&world, 1.0f, 0.0f, 0.0f);  // left half moves to the right half
  D3DXMatrixIdentity(&view);
  D3DXMatrixIdentity(&projection);
  dev->SetTransform(D3DTS_WORLD, &world);
  dev->SetTransform(D3DTS_VIEW, &view);
  dev->SetTransform(D3DTS_PROJECTION, &projection);
  draw_colored(quad(-1, -1, 0, 1, 0.5f, D3DCOLOR_XRGB(255, 0, 0)), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(10, 32), kBlack));
  EXPECT_TRUE(near(f.pixel(50, 32), kRed));
  D3DMATRIX back;
  ASSERT_EQ(dev->GetTransform(D3DTS_WORLD, &back), D3D_OK);
  // Direct3D matrices are row-vector style, so the translation is read back from `_41`.
  EXPECT_EQ(back._41, 1.0f);
}

TEST_F(D3D9Device, TextureOriginIsTheImageTopInEitherRowOrder) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // In the 2 × 2 image, red is at the top left, green at the top right, blue at the bottom left
  // and white at the bottom right. Each sampled pixel lies inside one quadrant.
  const std::vector<rgba> image = {kRed, kGreen, kBlue, kWhite};  // rows from the top
  for (bool top_first : {false, true}) {
    IDirect3DTexture9* t = texture_from(make_tga32(2, 2, image, top_first));
    ASSERT_NE(t, nullptr);
    // The loader adds a 1 × 1 level below the 2 × 2 image.
    EXPECT_EQ(t->GetLevelCount(), 2u);
    dev->SetTexture(0, t);
    draw_textured_quad();
    EXPECT_TRUE(near(f.pixel(10, 10), kRed)) << top_first;
    EXPECT_TRUE(near(f.pixel(50, 10), kGreen)) << top_first;
    EXPECT_TRUE(near(f.pixel(10, 50), kBlue)) << top_first;
    EXPECT_TRUE(near(f.pixel(50, 50), kWhite)) << top_first;
    dev->SetTexture(0, nullptr);
    t->Release();
  }
}

TEST_F(D3D9Device, TextureStagesModulateWithTheTextureFactor) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  IDirect3DTexture9* t = texture_from(make_tga32(1, 1, {kWhite}));
  dev->SetTexture(0, t);
  // Stage 0 multiplies the white texel by the green texture factor, which gives green. Selecting
  // argument 2 alone then shows the factor alone, blue.
  dev->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(255, 0, 255, 0));
  dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  draw_textured_quad();
  EXPECT_TRUE(near(f.pixel(32, 32), kGreen));
  dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  dev->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(255, 0, 0, 255));
  draw_textured_quad();
  EXPECT_TRUE(near(f.pixel(32, 32), kBlue));
  dev->SetTexture(0, nullptr);
  t->Release();
}

// A stage without a texture reads it as opaque white, whether or not the
// device samples anything to get there.
TEST_F(D3D9Device, StageWithoutTextureReadsOpaqueWhite) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // The diffuse colour is blue with alpha 0, so any alpha taken from it hides or blends away the
  // quad.
  const auto transparent_blue = quad(-1, -1, 1, 1, 0.5f, D3DCOLOR_ARGB(0, 0, 0, 255));
  // The default stage: the diffuse colour with the texture's alpha of 1.
  dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  dev->SetRenderState(D3DRS_ALPHAREF, 0);
  dev->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  draw_colored(transparent_blue, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(32, 32), kBlue));
  dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  // The blend gives source times alpha plus destination times (1 − alpha). With alpha 1 from the
  // texture, the result is pure blue.
  dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  draw_colored(transparent_blue, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(32, 32), kBlue));
  // Alpha taken from the diffuse colour instead: blended away.
  dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  draw_colored(transparent_blue, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(32, 32), kBlack));
  dev->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  dev->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // The colour of the texture alone is white.
  dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  draw_colored(transparent_blue, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(32, 32), kWhite));
  // White modulated with the complement of the diffuse colour.
  dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // The complement of blue (0, 0, 255) is (255, 255, 0), multiplied by white.
  dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_COMPLEMENT);
  draw_colored(transparent_blue, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(32, 32), {255, 255, 0, 255}));
  // Back to the defaults: the diffuse colour again.
  dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  draw_colored(transparent_blue, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_TRUE(near(f.pixel(32, 32), kBlue));
}

TEST_F(D3D9Device, AlphaTestAndBlending) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Left texel alpha 100, right texel alpha 255.
  IDirect3DTexture9* t = texture_from(make_tga32(2, 1, {{255, 0, 0, 100}, {255, 0, 0, 255}}));
  dev->SetTexture(0, t);
  dev->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // With a reference of 191 and GREATER, the left texel's alpha of 100 fails and the right texel's
  // 255 passes.
  dev->SetRenderState(D3DRS_ALPHAREF, 191);
  dev->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  draw_textured_quad();
  EXPECT_TRUE(near(f.pixel(10, 32), kBlack));
  EXPECT_TRUE(near(f.pixel(50, 32), kRed));
  dev->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  dev->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  dev->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  dev->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  draw_textured_quad();
  // 100/255 of red 255 over black gives about 100 red.
  EXPECT_TRUE(near(f.pixel(10, 32), {100, 0, 0, 255}, 2));
  dev->SetTexture(0, nullptr);
  t->Release();
}

TEST_F(D3D9Device, CompressedTextureFromDds) {
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // 4 x 4 DXT1 with two levels; every block's colours are pure green (0x07E0).
  std::vector<uint8_t> dds(128, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dds[at + i] = uint8_t(v >> (8 * i));
  };
  std::memcpy(dds.data(), "DDS ", 4);
  put32(4, 124);
  put32(8, 0x1007 | 0x20000);
  put32(12, 4), put32(16, 4), put32(20, 8), put32(28, 2);
  put32(76, 32), put32(80, 4);
  std::memcpy(dds.data() + 84, "DXT1", 4);
  for (int level = 0; level < 2; ++level) {
    // Both endpoints of each 8-byte DXT1 block are 0x07E0, stored little-endian, and every index
    // is 0. Each level, including the 2 × 2 one, takes one block.
    const uint8_t block[8] = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    dds.insert(dds.end(), block, block + 8);
  }
  IDirect3DTexture9* t = texture_from(dds);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetLevelCount(), 2u);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(t->GetLevelDesc(1, &desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
  EXPECT_EQ(desc.Width, 2u);
  dev->SetTexture(0, t);
  draw_textured_quad();
  EXPECT_TRUE(near(f.pixel(32, 32), kGreen));
  dev->SetTexture(0, nullptr);
  t->Release();
}

TEST_F(D3D9Device, BadCallsAreRefused) {
  IDirect3DTexture9* t = reinterpret_cast<IDirect3DTexture9*>(1);
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(dev, junk, sizeof junk, &t), D3DXERR_INVALIDDATA);
  EXPECT_EQ(t, nullptr);
  // A draw that would read past the end of its buffer draws nothing.
  std::vector<colored_vertex> one = quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFF);
  IDirect3DVertexBuffer9* vb = f.buffer(one.data(), UINT(one.size() * sizeof one[0]));
  dev->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  dev->SetStreamSource(0, vb, 0, sizeof(colored_vertex));
  // Four vertices make at most 2 strip triangles, and 3 would need 5 vertices. The refused call
  // draws nothing, and the 2-triangle draw then succeeds.
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 3), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  void* data = nullptr;
  // The buffer holds 4 × 16 = 64 bytes, so offset 8 plus 1000 bytes runs past its end.
  EXPECT_EQ(vb->Lock(8, 1000, &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(data, nullptr);
  // The failed Lock left nothing locked, so Unlock is refused too.
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
  vb->Release();
  // EndScene without a BeginScene, and a nested BeginScene, are both refused. Only a matched pair
  // succeeds.
  EXPECT_EQ(dev->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->BeginScene(), D3D_OK);
  EXPECT_EQ(dev->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(dev->EndScene(), D3D_OK);
}

}  // namespace
