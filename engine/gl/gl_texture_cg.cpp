// The Cg side of the OpenGL shader slots: programs, their parameters and the
// matrices handed over when a slot begins.
#include <Cg/cgGL.h>

#include <cstdlib>
#include <cstring>

#include "engine/gl/gl_render.h"
#include "engine/gl/gl_shader.h"
#include "engine/gl/gl_texture.h"
#include "engine/matrix_math.h"
#include "engine/shader_slots.h"

void gl_texture::free_shader(int32_t slot) {
  shader_slot* s = slot_at(slot);
  // Programs are released only for a slot whose free flag is 0, before the base class frees the
  // slot itself.
  if (s && s->free == 0) {
    programs.release(s->vertex_program);
    programs.release(s->fragment_program);
  }
  slot_texture::free_shader(slot);
}

int32_t gl_texture::load_shader_program(int32_t slot, const char* path, int32_t kind) {
  shader_slot* s = slot_at(slot);
  // Returns -1 for an unknown slot or for a kind that is neither vertex nor fragment.
  if (!s || (kind != MOX23_VERTEX_PROGRAM && kind != MOX23_FRAGMENT_PROGRAM)) return -1;
  // held refers to the slot's own field, so programs.load stores the program straight into the
  // slot.
  CGprogram& held = kind == MOX23_VERTEX_PROGRAM ? s->vertex_program : s->fragment_program;
  return programs.load(*static_cast<gl_shader*>(engine->shader), held, path, kind, nullptr, nullptr);
}

int32_t gl_texture::bind_shader_params(int32_t slot) {
  shader_slot* s = slot_at(slot);
  // Every parameter below is null when its program is missing or lacks that name; later setters
  // check for null and skip it. Always returns 0.
  if (!s) return 0;
  // A program shared with other slots is loaded once.
  for (CGprogram program : {s->fragment_program, s->vertex_program})
    if (program && !cgGLIsProgramLoaded(program)) cgGLLoadProgram(program);
  auto fragment = [&](const char* name) {
    return s->fragment_program ? cgGetNamedParameter(s->fragment_program, name) : nullptr;
  };
  auto vertex = [&](const char* name) {
    return s->vertex_program ? cgGetNamedParameter(s->vertex_program, name) : nullptr;
  };
  s->param_texture1 = fragment("Texture1");
  s->param_texture2 = fragment("Texture2");
  s->param_options = fragment("options");
  s->param_mvpm = vertex("MVPM");
  s->param_mvm = vertex("MVM");
  s->param_mm = vertex("MM");
  s->param_eye = vertex("in_eye");
  s->param_rad_array = vertex("rad_array");
  s->param_light = vertex("in_light");
  s->param_material = fragment("material");
  return 0;
}

void gl_texture::set_shader_radii(int32_t slot, float a, float b, float c, float d) {
  shader_slot* s = slot_at(slot);
  // Does nothing for an unknown slot.
  if (s) engine->shader->set_param4(s->param_rad_array, a, b, c, d);
}

namespace {
void set_matrix(CGparameter param, const mox23_matrix& m) {
  // A null parameter is skipped, so a program without this uniform still works; the matrix is read
  // row by row.
  if (param) cgGLSetMatrixParameterfr(param, m.m);
}
}  // namespace

// Binds the slot's two textures and builds the world, view and projection products. It then sets
// every found parameter, enables both profiles with any loaded programs, and marks the render's
// slot_open; end_shader undoes the texture and profile parts.
void gl_texture::begin_shader(int32_t slot) {
  shader_slot* s = slot_at(slot);
  if (!s) return;
  mox23_shader* shader = engine->shader;
  set_texturing(1);
  if (s->param_texture1) {
    cgGLSetTextureParameter(s->param_texture1, gl_texture_name(s->textures[0]));
    cgGLEnableTextureParameter(s->param_texture1);
  }
  if (s->param_texture2) {
    cgGLSetTextureParameter(s->param_texture2, gl_texture_name(s->textures[1]));
    cgGLEnableTextureParameter(s->param_texture2);
  }

  mox23_matrix world, view, projection;
  engine->render->get_world_matrix(world.m);
  engine->render->get_view_matrix(view.m);
  engine->window->get_projection(projection.m);
  // Row-vector order: a point goes through world, then view, then projection, so mvp = world x
  // view x projection.
  shader->mv_matrix = matrix_multiply(world, view);
  shader->mvp_matrix = matrix_multiply(shader->mv_matrix, projection);
  shader->model_matrix = world;
  // The programs multiply matrix x column vector.
  set_matrix(s->param_mvpm, matrix_transpose(shader->mvp_matrix));
  set_matrix(s->param_mvm, matrix_transpose(shader->mv_matrix));
  set_matrix(s->param_mm, matrix_transpose(shader->model_matrix));
  const Vector3& eye = engine->render->eye;
  // The eye goes in with w = 1, as a point.
  shader->set_param4(s->param_eye, eye.x, eye.y, eye.z, 1.0f);
  shader->set_param4(s->param_options, shader->options[0], shader->options[1], shader->options[2],
                     shader->options[3]);
  shader->set_param4(s->param_light, shader->light[0], shader->light[1], shader->light[2],
                     shader->light[3]);

  static_cast<cg_shader*>(shader)->ensure_runtime();
  cgGLEnableProfile(shader->vertex_profile);
  // Each profile is enabled even when its program is missing, and a program is bound only when it
  // is held.
  if (s->vertex_program) cgGLBindProgram(s->vertex_program);
  cgGLEnableProfile(shader->fragment_profile);
  if (s->fragment_program) cgGLBindProgram(s->fragment_program);

  // A null material falls back to default_material. The copy takes as many bytes as the matrix
  // holds from the colour record and sends them untransposed.
  const material_colors* colors = shader->material ? shader->material : &default_material;
  std::memcpy(shader->material_matrix.m, colors, sizeof shader->material_matrix.m);
  set_matrix(s->param_material, shader->material_matrix);
  // end_shader clears this flag.
  static_cast<gl_render*>(engine->render)->slot_open = true;
}

void gl_texture::end_shader(int32_t slot) {
  shader_slot* s = slot_at(slot);
  if (!s) return;
  // Only the textures, profiles and flag are undone; the matrices and parameters set by
  // begin_shader stay in the programs.
  set_texturing(0);
  if (s->param_texture1) cgGLDisableTextureParameter(s->param_texture1);
  if (s->param_texture2) cgGLDisableTextureParameter(s->param_texture2);
  cgGLDisableProfile(engine->shader->vertex_profile);
  cgGLDisableProfile(engine->shader->fragment_profile);
  static_cast<gl_render*>(engine->render)->slot_open = false;
  // No flush here: present flushes the frame, and a flush per slot made the
  // driver hand every model's draw to its rasteriser on its own.
}
