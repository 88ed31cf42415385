// Shader slots with Cg programs through the Direct3D binding.
#include <Cg/cgD3D9.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/dx9/dx9_shader.h"
#include "engine/dx9/dx9_texture.h"
#include "engine/dx9/dx9_util.h"
#include "engine/shader_slots.h"

namespace {

// A missing program yields a null parameter. set_param4 and the checks in begin_shader then skip
// that parameter.
CGparameter named(CGprogram program, const char* name) {
  return program ? cgGetNamedParameter(program, name) : nullptr;
}

// Describes dx9_vertex: position, normal, packed tangent, texture coordinates.
const D3DVERTEXELEMENT9 kMeshDeclaration[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

}  // namespace

// A slot's programs are released only while the slot is in use; the base class then frees the slot
// itself.
void dx9_texture::free_shader(int32_t slot) {
  shader_slot* s = slot_at(slot);
  if (s && s->free == 0) {
    programs.release(s->vertex_program);
    programs.release(s->fragment_program);
  }
  slot_texture::free_shader(slot);
}

int32_t dx9_texture::load_shader_program(int32_t slot, const char* path, int32_t kind) {
  shader_slot* s = slot_at(slot);
  // Any kind other than a vertex or fragment program is rejected with -1.
  if (!s || (kind != MOX23_VERTEX_PROGRAM && kind != MOX23_FRAGMENT_PROGRAM)) return -1;
  CGprogram& held = kind == MOX23_VERTEX_PROGRAM ? s->vertex_program : s->fragment_program;
  const int32_t loaded =
      programs.load(*static_cast<dx9_shader*>(engine->shader), held, path, kind, "main", cgD3D9GetOptimalOptions);
  // A nonzero load result is passed back as it is. A fragment program needs nothing more, but a
  // vertex program also gets a vertex declaration.
  if (loaded != 0 || kind == MOX23_FRAGMENT_PROGRAM) return loaded;
  // The declaration lays out position at 0, normal at 12, the packed colour at 24 and texture
  // coordinates at 28. That is 36 bytes per vertex, the render's vertex_stride.
  if (!cgD3D9ValidateVertexDeclaration(s->vertex_program, kMeshDeclaration))
    engine->log("^1CG ERROR: Vertex declaration cannot be validated!");
  // The old declaration is dropped first. If creation fails, the slot has none and begin_shader
  // sets a null declaration.
  s->vertex_declaration.reset();
  IDirect3DDevice9* dev = device_of(engine);
  if (dev && FAILED(dev->CreateVertexDeclaration(kMeshDeclaration, s->vertex_declaration.put())))
    s->vertex_declaration.detach();  // nothing made, nothing to own
  // The result is 0 even when validation or declaration creation failed; those failures only show
  // in the log or a missing declaration.
  return 0;
}

// The programs are loaded onto the device and every parameter is looked up by name. A name the
// program lacks stays null, and begin_shader skips it.
int32_t dx9_texture::bind_shader_params(int32_t slot) {
  shader_slot* s = slot_at(slot);
  if (!s) return 0;
  if (s->fragment_program) cgD3D9LoadProgram(s->fragment_program, CG_TRUE, 0);
  if (s->vertex_program) cgD3D9LoadProgram(s->vertex_program, CG_TRUE, 0);
  s->param_texture1 = named(s->fragment_program, "Texture1");
  s->param_texture2 = named(s->fragment_program, "Texture2");
  s->param_options = named(s->fragment_program, "options");
  s->param_mvpm = named(s->vertex_program, "MVPM");
  s->param_mvm = named(s->vertex_program, "MVM");
  s->param_mm = named(s->vertex_program, "MM");
  s->param_eye = named(s->vertex_program, "in_eyedir");
  s->param_rad_array = named(s->vertex_program, "rad_array");
  s->param_light = named(s->vertex_program, "in_light");
  s->param_material = named(s->fragment_program, "material");
  return 0;
}

void dx9_texture::set_shader_radii(int32_t slot, float a, float b, float c, float d) {
  shader_slot* s = slot_at(slot);
  if (s) engine->shader->set_param4(s->param_rad_array, a, b, c, d);
}

void dx9_texture::begin_shader(int32_t slot) {
  shader_slot* s = slot_at(slot);
  IDirect3DDevice9* dev = device_of(engine);
  if (!s || !dev) return;
  // Both texture samplers get wrap addressing and the same filters as the fixed-function path.
  for (CGparameter sampler : {s->param_texture1, s->param_texture2}) {
    if (!sampler) continue;
    cgD3D9SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    cgD3D9SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    cgD3D9SetSamplerState(sampler, D3DSAMP_MINFILTER, DWORD(min_filter(min_filter_mode)));
    cgD3D9SetSamplerState(sampler, D3DSAMP_MAGFILTER, DWORD(mag_filter(mag_filter_mode)));
    cgD3D9SetSamplerState(sampler, D3DSAMP_MIPFILTER, DWORD(min_filter(min_filter_mode)));
    cgD3D9SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, DWORD(aniso_on * aniso_level));
    cgD3D9SetTextureWrapMode(sampler, 0);
  }
  // The slot's first two texture ids feed Texture1 and Texture2.
  if (s->param_texture1) cgD3D9SetTexture(s->param_texture1, pool_texture(s->textures[0]));
  if (s->param_texture2) cgD3D9SetTexture(s->param_texture2, pool_texture(s->textures[1]));

  // World, view and projection, handed over transposed so that the programs
  // multiply matrix by column vector.
  mox23_shader* sh = engine->shader;
  mox23_matrix world, view, projection;
  engine->render->get_world_matrix(world.m);
  engine->render->get_view_matrix(view.m);
  engine->window->get_projection(projection.m);
  // D3DX multiplies row vectors, so mv is world times view and mvp is that times projection.
  D3DXMATRIX w = to_d3dx(world), v = to_d3dx(view), p = to_d3dx(projection), mv, mvp, t;
  D3DXMatrixMultiply(&mv, &w, &v);
  D3DXMatrixMultiply(&mvp, &mv, &p);
  sh->mvp_matrix = from_d3dx(mvp);
  sh->mv_matrix = from_d3dx(mv);
  sh->model_matrix = world;
  if (s->param_mvpm) cgD3D9SetUniformMatrix(s->param_mvpm, D3DXMatrixTranspose(&t, &mvp));
  if (s->param_mvm) cgD3D9SetUniformMatrix(s->param_mvm, D3DXMatrixTranspose(&t, &mv));
  if (s->param_mm) cgD3D9SetUniformMatrix(s->param_mm, D3DXMatrixTranspose(&t, &w));
  const Vector3& eye = engine->render->eye;
  // The eye is sent as a point with w 1.
  sh->set_param4(s->param_eye, eye.x, eye.y, eye.z, 1.0f);
  sh->set_param4(s->param_options, sh->options[0], sh->options[1], sh->options[2], sh->options[3]);
  sh->set_param4(s->param_light, sh->light[0], sh->light[1], sh->light[2], sh->light[3]);

  if (s->vertex_program) cgD3D9BindProgram(s->vertex_program);
  if (s->fragment_program) cgD3D9BindProgram(s->fragment_program);
  // With no FVF, the slot's declaration alone describes the mesh vertices.
  dev->SetFVF(0);
  dev->SetVertexDeclaration(s->vertex_declaration);

  const material_colors* m = sh->material ? sh->material : &default_material;
  // The material colours fill exactly sixteen floats, so they travel as one 4x4 matrix uniform.
  static_assert(sizeof(material_colors) == sizeof(D3DMATRIX));
  D3DMATRIX colors;
  std::memcpy(&colors, m, sizeof colors);
  sh->material_matrix = from_d3dx(colors);
  if (s->param_material) cgD3D9SetUniformMatrix(s->param_material, &colors);
}

// Both shader stages return to fixed function whatever the slot.
void dx9_texture::end_shader(int32_t) {
  if (IDirect3DDevice9* dev = device_of(engine)) {
    dev->SetVertexShader(nullptr);
    dev->SetPixelShader(nullptr);
  }
}
