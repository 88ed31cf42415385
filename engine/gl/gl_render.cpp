#include "engine/gl/gl_render.h"

#include <cstring>
#include <vector>

#include "common/memory/work_ledger.h"
#include "engine/gl/gl_headers.h"
#include "engine/gl/gl_mesh.h"
#include "engine/matrix_math.h"
#include "engine/tangent_frame.h"

// ---- shared by both OpenGL back-ends

void gl_render_base::present() {
  glFlush();
  SwapBuffers(engine->window->hdc);
  stats_after_present(*this);
}

void gl_render_base::clear_color() {
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
}

void gl_render_base::clear_depth() {
  glClear(GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
}

void gl_render_base::set_depth_test(uint8_t on) {
  if (on == 1)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
}

void gl_render_base::set_solid(uint8_t on) {
  glPolygonMode(GL_FRONT_AND_BACK, on == 1 ? GL_FILL : GL_LINE);
}

void gl_render_base::set_culling(uint8_t on) {
  if (on == 1) {
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void gl_render_base::set_alpha_test(uint8_t on) {
  if (on == 1) {
    glAlphaFunc(GL_GREATER, 0.9f);
    glEnable(GL_ALPHA_TEST);
  } else if (on == 0) {
    glDisable(GL_ALPHA_TEST);
  }
}

void gl_render_base::set_color(float r, float g, float b) { glColor3f(r, g, b); }

void gl_render_base::draw_mesh(mox23_mesh* m) { draw_arrays(m, true); }

void gl_render_base::draw_arrays(mox23_mesh* m, bool program_inputs) {
  work_add(work_kind::meshes_drawn, 1);
  auto* mesh = static_cast<gl_mesh_base*>(m);
  if (!mesh || !mesh->vertices || mesh->primitive_count <= 0) return;
  mesh->set_arrays(program_inputs);
  glDrawArrays(mesh->mesh_type == MOX23_TRIANGLE_STRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0,
               mesh->vertex_count);
  vertex_counter += 3 * mesh->primitive_count;
}

// ---- OpenGL with Cg

void gl_render::set_line_smoothing(uint8_t on) {
  if (on == 1) {
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
  } else {
    glDisable(GL_LINE_SMOOTH);
  }
}

void gl_render::set_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux,
                           float uy, float uz) {
  keep_camera(ex, ey, ez, tx, ty, tz, ux, uy, uz);
}

mox23_mesh* gl_render::create_mesh() { return new (std::nothrow) gl_mesh; }

// The programs take their matrices in begin_shader; outside a shader slot
// the fixed-function pipeline draws the mesh, so it gets the same matrices
// and the mesh lands where the object is. Row-major matrices for row vectors
// load unchanged as OpenGL's column-major ones. The projection is loaded
// only when it changed (the 2-D layer pushes and pops its own). The packed
// tangent is no colour and, without lighting, the normals serve nothing: the
// mesh takes the current colour, as in the fixed-function back-end. Whether
// a slot is open is kept here rather than asked of OpenGL on every draw.
void gl_render::draw_mesh(mox23_mesh* mesh) {
  if (slot_open) {
    gl_render_base::draw_mesh(mesh);
    return;
  }
  mox23_matrix projection;
  engine->window->get_projection(projection.m);
  if (!projection_loaded || std::memcmp(projection.m, loaded_projection.m, sizeof projection.m) != 0) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
    loaded_projection = projection;
    projection_loaded = true;
  }
  const mox23_matrix model_view = matrix_multiply(transforms.world(), view_matrix);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(model_view.m);
  draw_arrays(mesh, false);
}

void gl_render::upload_mesh(mox23_mesh* m) {
  gl_mesh* mesh = static_cast<gl_mesh*>(m);
  if (!mesh || !mesh->vertices || mesh->primitive_count <= 0) return;
  gl_vertex* v = mesh->vertex_array();
  const vertex_layout layout = {sizeof(gl_vertex), offsetof(gl_vertex, x),
                                offsetof(gl_vertex, nx), offsetof(gl_vertex, u)};
  std::vector<tangent_frame> frames(mesh->vertex_count);
  compute_tangent_frames(v, layout, mesh->vertex_count, mesh->primitive_count, mesh->mesh_type,
                         frames.data());
  for (int32_t i = 0; i < mesh->vertex_count; ++i) {
    v[i].r = (frames[i].tangent.x + 1.0f) * 0.5f;
    v[i].g = (frames[i].tangent.y + 1.0f) * 0.5f;
    v[i].b = (frames[i].tangent.z + 1.0f) * 0.5f;
    v[i].a = (frames[i].handedness + 1.0f) * 0.5f;
  }
  if (engine->texture->use_compressed == 1) flip_texture_v(v, mesh->vertex_count);
  mesh->upload();
}
