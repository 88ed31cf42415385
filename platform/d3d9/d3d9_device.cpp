// Device creation, default states and the state setters.
#include "d3d9_device.h"

#include <cstring>

#include <Cg/cgGL.h>

#include "common/matrix4.h"

namespace mox_d3d9 {

namespace {

// Maps a Direct3D comparison to OpenGL. D3DCMP_ALWAYS and any unknown value both give GL_ALWAYS.
GLenum gl_compare(DWORD func) {
  switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// D3DBLEND_ONE and any factor not listed, such as the combined "both" factors, give GL_ONE.
GLenum gl_blend(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// D3DBLENDOP_ADD and any unknown operation give GL_FUNC_ADD.
GLenum gl_blend_equation(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// D3DTADDRESS_WRAP and any unknown mode give GL_REPEAT. D3DTADDRESS_MIRRORONCE mirrors once and
// then clamps.
GLenum gl_wrap(DWORD address) {
  switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

// Minification with its mipmap filter; an anisotropic filter samples like a
// linear one (the anisotropy comes on top).
GLenum gl_min_filter(DWORD min, DWORD mip) {
  // Any minification filter at or above D3DTEXF_LINEAR counts as linear. Example: minification
  // LINEAR with mip POINT gives GL_LINEAR_MIPMAP_NEAREST; mip NONE uses no mipmaps at all.
  bool linear = min >= D3DTEXF_LINEAR;
  switch (mip) {
    case D3DTEXF_NONE: return linear ? GL_LINEAR : GL_NEAREST;
    case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  }
}

// Clip control is core from OpenGL 4.5, and otherwise an extension. On a context too old to answer
// these queries the values stay 0, no extensions are scanned, and the answer is false.
bool has_clip_control() {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major > 4 || (major == 4 && minor >= 5)) return true;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (name && std::strcmp(name, "GL_ARB_clip_control") == 0) return true;
  }
  return false;
}

// Only D16 and D32 differ; D24S8, D24X8 and any other format ask for 24 depth bits.
BYTE depth_bits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16: return 16;
    case D3DFMT_D32: return 32;
    default: return 24;
  }
}

}  // namespace

// Order matters: the DC, then the pixel format, then a current context, then the clip-control
// check, and only then GL state. An early return leaves the members set so far; the destructor
// touches GL only when context_ was made.
HRESULT device::create(HWND window, const D3DPRESENT_PARAMETERS& params) {
  window_ = window;
  params_ = params;
  dc_ = GetDC(window);
  if (!dc_) return D3DERR_INVALIDCALL;

  PIXELFORMATDESCRIPTOR pfd = {};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  if (params.EnableAutoDepthStencil) {
    pfd.cDepthBits = depth_bits(params.AutoDepthStencilFormat);
    // Stencil bits are requested only for D3DFMT_D24S8.
    pfd.cStencilBits = params.AutoDepthStencilFormat == D3DFMT_D24S8 ? 8 : 0;
  }
  pfd.iLayerType = PFD_MAIN_PLANE;
  int format = ChoosePixelFormat(dc_, &pfd);
  if (format == 0 || !SetPixelFormat(dc_, format, &pfd)) return D3DERR_NOTAVAILABLE;
  context_ = wglCreateContext(dc_);
  // The context must be current here, because has_clip_control and all GL calls below act on the
  // current context.
  if (!context_ || !wglMakeCurrent(dc_, context_)) return D3DERR_NOTAVAILABLE;
  // Direct3D's depth range of 0 to 1 needs clip control.
  if (!has_clip_control()) return D3DERR_NOTAVAILABLE;

  // A zero width or height means the window's client size, and each is filled separately. Example:
  // 800 × 0 with an 800 × 600 client area becomes 800 × 600.
  if (params_.BackBufferWidth == 0 || params_.BackBufferHeight == 0) {
    RECT client = {};
    GetClientRect(window, &client);
    if (params_.BackBufferWidth == 0) params_.BackBufferWidth = UINT(client.right - client.left);
    if (params_.BackBufferHeight == 0) params_.BackBufferHeight = UINT(client.bottom - client.top);
  }

  typedef BOOL (*swap_interval_proc)(int);
  auto swap_interval = reinterpret_cast<swap_interval_proc>(
      reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
  // The swap interval is an optional extension. D3DPRESENT_INTERVAL_IMMEDIATE turns waiting off;
  // any other interval waits for one refresh.
  if (swap_interval) swap_interval(params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);

  GLfloat anisotropy = 1.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
  // Kept at 1 or more so that apply_sampler's upper clamp never drops below its lower one, even
  // when the query gives nothing usable.
  max_anisotropy_ = anisotropy >= 1.0f ? anisotropy : 1.0f;

  // GL_ZERO_TO_ONE takes clip-space depth from 0 to 1, the range Direct3D projection matrices
  // produce.
  glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glFrontFace(GL_CCW);
  // One sampler object is bound to each texture unit, so sampler states belong to stages and not
  // to the textures bound there.
  glGenSamplers(kStages, samplers_);
  for (int i = 0; i < kStages; ++i) glBindSampler(GLuint(i), samplers_[i]);
  // Stands in for a missing texture, which samples as opaque white.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // With a maximum level of 0, the single-level texture is complete even when a stage's sampler
  // asks for mipmap filtering.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Called last because it issues GL calls through SetRenderState and apply_sampler, which need
  // the current context and the sampler objects made above.
  set_default_states();
  return D3D_OK;
}

device::~device() {
  if (context_) {
    // Made current first, so that the deletions below act on this device's context.
    wglMakeCurrent(dc_, context_);
    for (texture*& t : textures_)
      if (t) t->Release();
    if (stream_) stream_->Release();
    if (declaration_) declaration_->Release();
    glDeleteSamplers(kStages, samplers_);
    glDeleteTextures(1, &white_texture_);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
}

// Render states go through SetRenderState, so the stored array and OpenGL agree. Sampler states
// are written directly and applied per stage. Texture stage states are only stored and marked
// dirty.
void device::set_default_states() {
  const bool depth = params_.EnableAutoDepthStencil;
  const struct {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } defaults[] = {
      {D3DRS_ZENABLE, depth ? DWORD(D3DZB_TRUE) : DWORD(D3DZB_FALSE)},
      {D3DRS_FILLMODE, D3DFILL_SOLID},
      {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
      {D3DRS_ZWRITEENABLE, TRUE},
      {D3DRS_ALPHATESTENABLE, FALSE},
      {D3DRS_LASTPIXEL, TRUE},
      {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
      {D3DRS_CULLMODE, D3DCULL_CCW},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_ALPHAREF, 0},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
      {D3DRS_DITHERENABLE, FALSE},
      {D3DRS_ALPHABLENDENABLE, FALSE},
      {D3DRS_FOGENABLE, FALSE},
      {D3DRS_SPECULARENABLE, FALSE},
      {D3DRS_STENCILENABLE, FALSE},
      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
      {D3DRS_LIGHTING, TRUE},
      {D3DRS_AMBIENT, 0},
      {D3DRS_COLORVERTEX, TRUE},
      {D3DRS_NORMALIZENORMALS, FALSE},
      {D3DRS_COLORWRITEENABLE, 0x0000000F},
      {D3DRS_BLENDOP, D3DBLENDOP_ADD},
      {D3DRS_SCISSORTESTENABLE, FALSE},
      {D3DRS_ANTIALIASEDLINEENABLE, FALSE},
  };
  for (const auto& d : defaults) SetRenderState(d.state, d.value);

  for (int s = 0; s < kStages; ++s) {
    sampler_states_[s][D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    sampler_states_[s][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    sampler_states_[s][D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    sampler_states_[s][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    sampler_states_[s][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler_states_[s][D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    sampler_states_[s][D3DSAMP_MAXANISOTROPY] = 1;
    apply_sampler(DWORD(s));

    // Stage 0 multiplies its texture by the current colour and takes alpha from the texture; the
    // other stages are off. Each stage reads the texture coordinate set with its own index.
    stage_states_[s][D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    stage_states_[s][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    stage_states_[s][D3DTSS_COLORARG2] = D3DTA_CURRENT;
    stage_states_[s][D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    stage_states_[s][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    stage_states_[s][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    stage_states_[s][D3DTSS_TEXCOORDINDEX] = DWORD(s);
  }
  stage_dirty_ = true;

  // Identity is written into world_ and copied to view_ and projection_. Both dirty flags are set
  // so that the next use reloads them.
  mat4_identity(&world_._11);
  view_ = projection_ = world_;
  transforms_dirty_ = projection_dirty_ = true;
  // The viewport covers the whole back buffer with depth from 0 to 1.
  viewport_ = {0, 0, params_.BackBufferWidth, params_.BackBufferHeight, 0.0f, 1.0f};
  apply_gl_viewport();
}

UINT device::back_buffer_height() const { return params_.BackBufferHeight; }

HRESULT device::BeginScene() {
  // Only nesting is checked; no GL work happens at scene boundaries.
  if (in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = true;
  return D3D_OK;
}

HRESULT device::EndScene() {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = false;
  return D3D_OK;
}

HRESULT device::Present(const RECT*, const RECT*, HWND, const void*) {
  // The rectangles, window override and dirty region are ignored; the whole DC is swapped.
  SwapBuffers(dc_);
  return D3D_OK;
}

HRESULT device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  // D3DTS_WORLD is not one of the enumeration's own values, hence the switch on int. The
  // projection has its own dirty flag and returns early, without marking world and view.
  switch (int(state)) {
    case D3DTS_VIEW: view_ = *matrix; break;
    case D3DTS_PROJECTION:
      projection_ = *matrix;
      projection_dirty_ = true;
      return D3D_OK;
    case int(D3DTS_WORLD): world_ = *matrix; break;
    default: return D3DERR_INVALIDCALL;
  }
  transforms_dirty_ = true;
  return D3D_OK;
}

HRESULT device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (int(state)) {
    case D3DTS_VIEW: *matrix = view_; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = projection_; return D3D_OK;
    case int(D3DTS_WORLD): *matrix = world_; return D3D_OK;
    default: return D3DERR_INVALIDCALL;
  }
}

HRESULT device::SetViewport(const D3DVIEWPORT9* viewport) {
  // The rectangle must be non-empty and lie inside the back buffer. Example: with an 800-wide
  // buffer, X 100 and Width 700 pass, while Width 701 is refused. The negated test also refuses
  // NaN depths.
  if (!viewport || viewport->Width == 0 || viewport->Height == 0 ||
      viewport->X + viewport->Width > params_.BackBufferWidth ||
      viewport->Y + viewport->Height > params_.BackBufferHeight ||
      !(viewport->MinZ >= 0.0f && viewport->MaxZ <= 1.0f))
    return D3DERR_INVALIDCALL;
  viewport_ = *viewport;
  apply_gl_viewport();
  return D3D_OK;
}

HRESULT device::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

void device::apply_gl_viewport() {
  // Direct3D counts rows from the top, OpenGL from the bottom. Direct3D 9
  // samples pixel (i, j) at (i, j) where OpenGL takes (i + 0.5, j + 0.5):
  // moving the viewport half a pixel right and down (in rows from the top)
  // makes OpenGL cover and sample the pixels Direct3D 9 would, with or
  // without programs.
  const float y = float(back_buffer_height()) - float(viewport_.Y + viewport_.Height);
  glViewportIndexedf(0, float(viewport_.X) + 0.5f, y - 0.5f, float(viewport_.Width),
                     float(viewport_.Height));
  glDepthRange(viewport_.MinZ, viewport_.MaxZ);
}

HRESULT device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // Indices past the state array are refused. Known indices without a GL effect are stored and
  // read back unchanged.
  if (unsigned(state) >= unsigned(kRenderStates)) return D3DERR_INVALIDCALL;
  render_states_[state] = value;
  apply_render_state(state, value);
  return D3D_OK;
}

HRESULT device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (!value || unsigned(state) >= unsigned(kRenderStates)) return D3DERR_INVALIDCALL;
  *value = render_states_[state];
  return D3D_OK;
}

// Reads all three alpha-test states each time, so any one of them reapplies the whole test. Only
// the low byte of the reference counts: 128 becomes 128 / 255, about 0.502.
void device::apply_alpha_test() {
  if (render_states_[D3DRS_ALPHATESTENABLE])
    glEnable(GL_ALPHA_TEST);
  else
    glDisable(GL_ALPHA_TEST);
  glAlphaFunc(gl_compare(render_states_[D3DRS_ALPHAFUNC]),
              float(render_states_[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
}

// Like the alpha test, any one of the four blend states reapplies enable, factors and equation
// together.
void device::apply_blend() {
  if (render_states_[D3DRS_ALPHABLENDENABLE])
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  glBlendFunc(gl_blend(render_states_[D3DRS_SRCBLEND]), gl_blend(render_states_[D3DRS_DESTBLEND]));
  glBlendEquation(gl_blend_equation(render_states_[D3DRS_BLENDOP]));
}

void device::restore_write_masks() {
  glDepthMask(render_states_[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  DWORD c = render_states_[D3DRS_COLORWRITEENABLE];
  // Bits 1, 2, 4 and 8 enable red, green, blue and alpha. Example: 0x7 writes colour but not
  // alpha.
  glColorMask((c & 1) != 0, (c & 2) != 0, (c & 4) != 0, (c & 8) != 0);
}

void device::apply_render_state(D3DRENDERSTATETYPE state, DWORD value) {
  switch (state) {
    case D3DRS_ZENABLE:
      // Depth testing is enabled only when a depth buffer was requested at creation. Any value
      // other than D3DZB_FALSE, D3DZB_USEW included, enables it.
      if (value != D3DZB_FALSE && params_.EnableAutoDepthStencil)
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
      break;
    case D3DRS_ZWRITEENABLE:
    case D3DRS_COLORWRITEENABLE: restore_write_masks(); break;
    case D3DRS_ZFUNC: glDepthFunc(gl_compare(value)); break;
    case D3DRS_FILLMODE:
      // Any value other than point or wireframe fills.
      glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_POINT       ? GL_POINT
                                       : value == D3DFILL_WIREFRAME ? GL_LINE
                                                                    : GL_FILL);
      break;
    case D3DRS_SHADEMODE: glShadeModel(value == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH); break;
    case D3DRS_CULLMODE:
      // Front faces are counter-clockwise on the screen for OpenGL here, so
      // culling clockwise triangles culls OpenGL's back faces.
      if (value == D3DCULL_CW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
      } else if (value == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
      } else {
        glDisable(GL_CULL_FACE);
      }
      break;
    case D3DRS_ALPHATESTENABLE:
      stage_dirty_ = true;  // whether an empty stage's alpha is read
      apply_alpha_test();
      break;
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC: apply_alpha_test(); break;
    case D3DRS_ALPHABLENDENABLE:
      stage_dirty_ = true;
      apply_blend();
      break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP: apply_blend(); break;
    case D3DRS_DITHERENABLE:
      if (value)
        glEnable(GL_DITHER);
      else
        glDisable(GL_DITHER);
      break;
    case D3DRS_SCISSORTESTENABLE:
      if (value)
        glEnable(GL_SCISSOR_TEST);
      else
        glDisable(GL_SCISSOR_TEST);
      break;
    case D3DRS_ANTIALIASEDLINEENABLE:
      if (value)
        glEnable(GL_LINE_SMOOTH);
      else
        glDisable(GL_LINE_SMOOTH);
      break;
    case D3DRS_TEXTUREFACTOR:
    // These feed the stage setup; setting stage_dirty_ leaves the work to whatever next reads that
    // flag.
    case D3DRS_LIGHTING: stage_dirty_ = true; break;
    default: break;  // kept, read where it matters
  }
}

HRESULT device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler >= DWORD(kStages) || unsigned(type) >= unsigned(kSamplerStates))
    return D3DERR_INVALIDCALL;
  // The stored value is kept even when OpenGL has no match for it; the whole sampler is then
  // re-derived from its stored states.
  sampler_states_[sampler][type] = value;
  apply_sampler(sampler);
  return D3D_OK;
}

HRESULT device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  if (!value || sampler >= DWORD(kStages) || unsigned(type) >= unsigned(kSamplerStates))
    return D3DERR_INVALIDCALL;
  *value = sampler_states_[sampler][type];
  return D3D_OK;
}

void device::apply_sampler(DWORD s) {
  const DWORD* st = sampler_states_[s];
  GLuint sm = samplers_[s];
  glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, GLint(gl_wrap(st[D3DSAMP_ADDRESSU])));
  glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, GLint(gl_wrap(st[D3DSAMP_ADDRESSV])));
  glSamplerParameteri(sm, GL_TEXTURE_WRAP_R, GLint(gl_wrap(st[D3DSAMP_ADDRESSW])));
  glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER,
                      GLint(gl_min_filter(st[D3DSAMP_MINFILTER], st[D3DSAMP_MIPFILTER])));
  glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER,
                      st[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  bool anisotropic =
      st[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || st[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
  // Anisotropy applies only when minification or magnification is anisotropic. It is clamped to
  // between 1 and the device maximum: 16 on an 8× device gives 8, and 0 gives 1.
  float level = anisotropic ? float(st[D3DSAMP_MAXANISOTROPY]) : 1.0f;
  if (level < 1.0f) level = 1.0f;
  if (level > max_anisotropy_) level = max_anisotropy_;
  glSamplerParameterf(sm, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
}

HRESULT device::SetTexture(DWORD stage, IDirect3DBaseTexture9* base) {
  if (stage >= DWORD(kStages)) return D3DERR_INVALIDCALL;
  texture* t = static_cast<texture*>(base);
  // AddRef comes before Release, so setting the texture already bound to a stage cannot drop its
  // last reference in between.
  if (t) t->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = t;
  glActiveTexture(GL_TEXTURE0 + stage);
  glBindTexture(GL_TEXTURE_2D, t ? t->name() : 0);
  // Unit 0 is left active, as create leaves it.
  glActiveTexture(GL_TEXTURE0);
  // Only stage 0 changes mark the stage setup dirty; the same holds in SetTextureStageState.
  if (stage == 0) stage_dirty_ = true;
  return D3D_OK;
}

HRESULT device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= DWORD(kStages) || unsigned(type) >= unsigned(kStageStates))
    return D3DERR_INVALIDCALL;
  stage_states_[stage][type] = value;
  if (stage == 0) stage_dirty_ = true;
  return D3D_OK;
}

HRESULT device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (!value || stage >= DWORD(kStages) || unsigned(type) >= unsigned(kStageStates))
    return D3DERR_INVALIDCALL;
  *value = stage_states_[stage][type];
  return D3D_OK;
}

HRESULT device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, HANDLE*) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (length == 0) return D3DERR_INVALIDCALL;
  wglMakeCurrent(dc_, context_);
  *buffer = new vertex_buffer(length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = nullptr;
  int count = declaration_length(elements);
  // A negative length marks an element list that could not be measured. Otherwise exactly count
  // elements are copied into the new declaration.
  if (count < 0) return D3DERR_INVALIDCALL;
  *declaration = new vertex_declaration(std::vector<D3DVERTEXELEMENT9>(elements, elements + count));
  return D3D_OK;
}

HRESULT device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  auto* d = static_cast<vertex_declaration*>(declaration);
  // AddRef before Release guards against re-setting the same declaration. A null declaration
  // leaves fvf_ as it was.
  if (d) d->AddRef();
  if (declaration_) declaration_->Release();
  declaration_ = d;
  // A declaration replaces the flexible format and the other way round.
  if (d) fvf_ = 0;
  layout_dirty_ = true;
  return D3D_OK;
}

HRESULT device::SetFVF(DWORD fvf) {
  // The layout goes dirty when the format changes, or when a nonzero format displaces a
  // declaration. SetFVF(0) keeps the declaration.
  if (fvf != fvf_ || (fvf != 0 && declaration_)) layout_dirty_ = true;
  fvf_ = fvf;
  if (fvf != 0 && declaration_) {
    declaration_->Release();
    declaration_ = nullptr;
  }
  return D3D_OK;
}

HRESULT device::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = fvf_;
  return D3D_OK;
}

HRESULT device::SetVertexShader(IDirect3DVertexShader9* shader) {
  // Only null is accepted. It turns off the Cg vertex profile recorded by cgD3D9BindProgram, and
  // both transform flags are set so the next draw reloads the fixed-function matrices.
  if (shader) return D3DERR_INVALIDCALL;  // programs come through the Cg binding
  if (vertex_profile_ != CG_PROFILE_UNKNOWN) cgGLDisableProfile(vertex_profile_);
  vertex_profile_ = CG_PROFILE_UNKNOWN;
  transforms_dirty_ = projection_dirty_ = true;
  return D3D_OK;
}

HRESULT device::SetPixelShader(IDirect3DPixelShader9* shader) {
  if (shader) return D3DERR_INVALIDCALL;
  // Turning off the fragment profile hands colour back to the stage setup, so that setup is marked
  // dirty.
  if (fragment_profile_ != CG_PROFILE_UNKNOWN) cgGLDisableProfile(fragment_profile_);
  fragment_profile_ = CG_PROFILE_UNKNOWN;
  stage_dirty_ = true;
  return D3D_OK;
}

HRESULT device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                UINT stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;  // one stream is all the engine uses
  auto* b = static_cast<vertex_buffer*>(buffer);
  // AddRef before Release guards against re-setting the same buffer. Offset and stride are stored
  // as given.
  if (b) b->AddRef();
  if (stream_) stream_->Release();
  stream_ = b;
  stream_offset_ = offset;
  stream_stride_ = stride;
  return D3D_OK;
}

}  // namespace mox_d3d9
