// Clearing and drawing: the Direct3D state in effect is handed to OpenGL.
#include <algorithm>

#include "common/matrix4.h"
#include "d3d9_device.h"

namespace mox_d3d9 {

namespace {

// Vertices drawn for a primitive count, 0 for an unknown type.
UINT vertex_count(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

GLenum gl_primitive(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

vertex_layout layout_from_fvf(DWORD fvf) {
  vertex_layout l;
  int offset = 0;
  if (fvf & D3DFVF_XYZ) {
    l.position = offset;
    offset += 12;
  }
  if (fvf & D3DFVF_NORMAL) {
    l.normal = offset;
    offset += 12;
  }
  if (fvf & D3DFVF_DIFFUSE) {
    l.color = offset;
    offset += 4;
  }
  if (fvf & D3DFVF_SPECULAR) offset += 4;
  int sets = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  for (int i = 0; i < sets && i < kStages; ++i) {
    l.texcoord[i] = offset;
    offset += 8;
  }
  return l;
}

int float_count(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return 1;
    case D3DDECLTYPE_FLOAT2: return 2;
    case D3DDECLTYPE_FLOAT3: return 3;
    case D3DDECLTYPE_FLOAT4: return 4;
    default: return 0;
  }
}

vertex_layout layout_from_declaration(const std::vector<D3DVERTEXELEMENT9>& elements) {
  vertex_layout l;
  for (const D3DVERTEXELEMENT9& e : elements) {
    if (e.Stream != 0) continue;
    int floats = float_count(e.Type);
    switch (e.Usage) {
      case D3DDECLUSAGE_POSITION:
        if (e.UsageIndex == 0 && floats >= 2) l.position = e.Offset, l.position_size = floats;
        break;
      case D3DDECLUSAGE_NORMAL:
        if (e.UsageIndex == 0 && floats == 3) l.normal = e.Offset;
        break;
      case D3DDECLUSAGE_COLOR:
        if (e.UsageIndex == 0 && (e.Type == D3DDECLTYPE_D3DCOLOR || floats == 4))
          l.color = e.Offset, l.color_is_float = floats == 4;
        break;
      case D3DDECLUSAGE_TEXCOORD:
        if (e.UsageIndex < kStages && floats > 0)
          l.texcoord[e.UsageIndex] = e.Offset, l.texcoord_size[e.UsageIndex] = floats;
        break;
      default: break;
    }
  }
  return l;
}

const void* at(UINT base, int offset) {
  return reinterpret_cast<const void*>(uintptr_t(base) + uintptr_t(offset));
}

// Bits of the client arrays: vertex, normal, colour, then one per texture
// coordinate set.
constexpr unsigned kNormalArray = 1u << 1, kColorArray = 1u << 2;
constexpr unsigned texcoord_array(int set) { return 1u << (3 + set); }

void set_array(GLenum array, bool on) {
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
}

// Texture stage arguments as combiner sources and operands.
GLenum combine_source(DWORD arg) {
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR: return GL_CONSTANT;
    case D3DTA_CURRENT: return GL_PREVIOUS;
    default: return GL_PRIMARY_COLOR;  // diffuse, specular
  }
}

GLenum color_operand(DWORD arg) {
  bool complement = arg & D3DTA_COMPLEMENT;
  if (arg & D3DTA_ALPHAREPLICATE) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

GLenum alpha_operand(DWORD arg) {
  return (arg & D3DTA_COMPLEMENT) ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

// One combiner (colour or alpha) from a texture operation and its arguments.
void set_combiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
  const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum source0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
  const GLenum source1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
  const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
  const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
  const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  auto operand = [alpha](DWORD arg) { return alpha ? alpha_operand(arg) : color_operand(arg); };
  GLenum mode = GL_MODULATE;
  float factor = 1.0f;
  switch (op) {
    case D3DTOP_DISABLE:  // the stage passes the colour it was given
      mode = GL_REPLACE;
      arg1 = D3DTA_CURRENT;
      break;
    case D3DTOP_SELECTARG1: mode = GL_REPLACE; break;
    case D3DTOP_SELECTARG2:
      mode = GL_REPLACE;
      arg1 = arg2;
      break;
    case D3DTOP_MODULATE2X: factor = 2.0f; break;
    case D3DTOP_MODULATE4X: factor = 4.0f; break;
    case D3DTOP_ADD: mode = GL_ADD; break;
    default: break;
  }
  glTexEnvi(GL_TEXTURE_ENV, combine, GLint(mode));
  glTexEnvi(GL_TEXTURE_ENV, source0, GLint(combine_source(arg1)));
  glTexEnvi(GL_TEXTURE_ENV, operand0, GLint(operand(arg1)));
  glTexEnvi(GL_TEXTURE_ENV, source1, GLint(combine_source(arg2)));
  glTexEnvi(GL_TEXTURE_ENV, operand1, GLint(operand(arg2)));
  glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

// What a stage-0 argument reads when the stage has no texture, which samples
// as opaque white.
enum class empty_stage_value { one, diffuse, other };

empty_stage_value empty_stage_argument(DWORD arg, bool alpha) {
  const DWORD source = arg & D3DTA_SELECTMASK;
  const bool complement = arg & D3DTA_COMPLEMENT;
  const bool replicate = !alpha && (arg & D3DTA_ALPHAREPLICATE);
  if (source == D3DTA_TEXTURE && !complement) return empty_stage_value::one;
  // On the first stage the current colour is the diffuse one.
  if ((source == D3DTA_DIFFUSE || source == D3DTA_CURRENT) && !complement && !replicate)
    return empty_stage_value::diffuse;
  return empty_stage_value::other;
}

// The result of a stage-0 operation when its texture is opaque white.
empty_stage_value empty_stage_result(DWORD op, DWORD arg1, DWORD arg2, bool alpha) {
  const empty_stage_value a = empty_stage_argument(arg1, alpha);
  const empty_stage_value b = empty_stage_argument(arg2, alpha);
  switch (op) {
    case D3DTOP_DISABLE: return empty_stage_value::diffuse;
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2: return b;
    case D3DTOP_MODULATE:
      if (a == empty_stage_value::one) return b;
      if (b == empty_stage_value::one) return a;
      return empty_stage_value::other;
    default: return empty_stage_value::other;
  }
}

}  // namespace

// Without a texture the default stage gives the diffuse colour with alpha 1.
// OpenGL gives the same picture with texturing off, sampling nothing, as long
// as the alpha is the diffuse one or nothing reads it: the back buffer keeps
// no alpha, so only the alpha test and blending could.
bool device::empty_stage_passes_diffuse() const {
  const DWORD* st = stage_states_[0];
  if (empty_stage_result(st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2], false) !=
      empty_stage_value::diffuse)
    return false;
  switch (empty_stage_result(st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2], true)) {
    case empty_stage_value::diffuse: return true;
    case empty_stage_value::one:
      return !render_states_[D3DRS_ALPHATESTENABLE] && !render_states_[D3DRS_ALPHABLENDENABLE];
    default: return false;
  }
}

HRESULT device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  if (count > 0 && !rects) return D3DERR_INVALIDCALL;
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                 float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if ((flags & D3DCLEAR_ZBUFFER) && params_.EnableAutoDepthStencil) {
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if ((flags & D3DCLEAR_STENCIL) && params_.EnableAutoDepthStencil) {
    glClearStencil(GLint(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  if (mask == 0) return D3D_OK;

  // Direct3D clears whatever the write masks say, within the viewport.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  const LONG height = LONG(back_buffer_height());
  auto clear_rect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    x1 = std::max<LONG>(x1, LONG(viewport_.X));
    y1 = std::max<LONG>(y1, LONG(viewport_.Y));
    x2 = std::min<LONG>(x2, LONG(viewport_.X + viewport_.Width));
    y2 = std::min<LONG>(y2, LONG(viewport_.Y + viewport_.Height));
    if (x2 <= x1 || y2 <= y1) return;
    glScissor(x1, height - y2, x2 - x1, y2 - y1);
    glClear(mask);
  };
  if (count == 0) {
    clear_rect(LONG(viewport_.X), LONG(viewport_.Y), LONG(viewport_.X + viewport_.Width),
               LONG(viewport_.Y + viewport_.Height));
  } else {
    for (DWORD i = 0; i < count; ++i) clear_rect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  }
  if (!render_states_[D3DRS_SCISSORTESTENABLE]) glDisable(GL_SCISSOR_TEST);
  restore_write_masks();
  return D3D_OK;
}

void device::apply_transforms() {
  // Row-major matrices for row vectors read as OpenGL's column-major
  // matrices for column vectors: the same numbers load unchanged.
  if (projection_dirty_) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&projection_._11);
    glMatrixMode(GL_MODELVIEW);
    projection_dirty_ = false;
  }
  if (transforms_dirty_) {
    D3DMATRIX model_view;
    mat4_multiply(&model_view._11, &world_._11, &view_._11);
    glLoadMatrixf(&model_view._11);
    transforms_dirty_ = false;
  }
}

bool device::apply_vertex_arrays(UINT first_vertex, UINT count) {
  if (!stream_ || stream_stride_ == 0) return false;
  if (layout_dirty_) {
    layout_ = (declaration_ && fvf_ == 0) ? layout_from_declaration(declaration_->elements())
                                          : layout_from_fvf(fvf_);
    layout_dirty_ = false;
  }
  const vertex_layout& l = layout_;
  if (l.position < 0) return false;
  // Every byte the draw reads must lie inside the buffer.
  const uint64_t end = uint64_t(stream_offset_) + uint64_t(first_vertex + count) * stream_stride_;
  if (end > stream_->length()) return false;

  // Without a vertex program the fixed-function rules pick the colour: a
  // vertex without diffuse is opaque white, and lighting without lights
  // leaves only the (black) ambient term. Normals then serve nothing, so
  // only a program gets them.
  const bool fixed_function = vertex_profile_ == CG_PROFILE_UNKNOWN;
  const bool lit = fixed_function && render_states_[D3DRS_LIGHTING];
  const bool use_colors = l.color >= 0 && !lit;
  const bool use_normals = l.normal >= 0 && !fixed_function;

  // Arrays are switched on and off only when the set in use changes.
  unsigned wanted = 1u;
  if (use_normals) wanted |= kNormalArray;
  if (use_colors) wanted |= kColorArray;
  for (int i = 0; i < kStages; ++i)
    if (l.texcoord[i] >= 0) wanted |= texcoord_array(i);
  const unsigned changed = wanted ^ enabled_arrays_;
  if (changed & 1u) set_array(GL_VERTEX_ARRAY, true);
  if (changed & kNormalArray) set_array(GL_NORMAL_ARRAY, wanted & kNormalArray);
  if (changed & kColorArray) set_array(GL_COLOR_ARRAY, wanted & kColorArray);
  enabled_arrays_ = wanted;

  glBindBuffer(GL_ARRAY_BUFFER, stream_->name());
  const GLsizei stride = GLsizei(stream_stride_);
  const UINT base = stream_offset_;
  glVertexPointer(l.position_size, GL_FLOAT, stride, at(base, l.position));
  if (use_normals) glNormalPointer(GL_FLOAT, stride, at(base, l.normal));
  if (use_colors) {
    if (l.color_is_float)
      glColorPointer(4, GL_FLOAT, stride, at(base, l.color));
    else
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, at(base, l.color));
  } else if (lit) {
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
  } else {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }

  for (int i = 0; i < kStages; ++i) {
    const bool on = l.texcoord[i] >= 0;
    if (!on && !(changed & texcoord_array(i))) continue;
    glClientActiveTexture(GL_TEXTURE0 + GLenum(i));
    if (changed & texcoord_array(i)) set_array(GL_TEXTURE_COORD_ARRAY, on);
    if (on) glTexCoordPointer(l.texcoord_size[i], GL_FLOAT, stride, at(base, l.texcoord[i]));
  }
  glClientActiveTexture(GL_TEXTURE0);
  return true;
}

void device::apply_texture_stage() {
  if (!stage_dirty_) return;
  stage_dirty_ = false;
  glActiveTexture(GL_TEXTURE0);
  const DWORD* st = stage_states_[0];
  if (st[D3DTSS_COLOROP] == D3DTOP_DISABLE || (!textures_[0] && empty_stage_passes_diffuse())) {
    glDisable(GL_TEXTURE_2D);
    return;
  }
  glEnable(GL_TEXTURE_2D);
  // A stage without a texture samples opaque white.
  glBindTexture(GL_TEXTURE_2D, textures_[0] ? textures_[0]->name() : white_texture_);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  set_combiner(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
  set_combiner(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
  const DWORD f = render_states_[D3DRS_TEXTUREFACTOR];
  const GLfloat factor[4] = {float((f >> 16) & 0xFF) / 255.0f, float((f >> 8) & 0xFF) / 255.0f,
                             float(f & 0xFF) / 255.0f, float(f >> 24) / 255.0f};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
}

HRESULT device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT primitive_count) {
  const UINT count = vertex_count(type, primitive_count);
  if (count == 0) return primitive_count == 0 ? D3D_OK : D3DERR_INVALIDCALL;
  if (!apply_vertex_arrays(start_vertex, count)) return D3DERR_INVALIDCALL;
  if (vertex_profile_ == CG_PROFILE_UNKNOWN) apply_transforms();
  if (fragment_profile_ == CG_PROFILE_UNKNOWN) {
    apply_texture_stage();
  } else {
    // The program samples the stage's texture itself.
    stage_dirty_ = true;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_[0] ? textures_[0]->name() : 0);
  }
  glDrawArrays(gl_primitive(type), GLint(start_vertex), GLsizei(count));
  return D3D_OK;
}

}  // namespace mox_d3d9
