/*
 * Renders with fixed-function OpenGL: transforms, the state stack and the camera all act on
 * OpenGL's modelview stack, and set_zoom rebuilds the projection from the window's aspect and
 * planes. Meshes are made as gl_ns_mesh and uploaded through it.
 */
#include "engine/gl/gl_headers.h"
#include "engine/gl/gl_mesh.h"
#include "engine/gl_ns/gl_ns_classes.h"

void gl_ns_render::set_zoom(float factor) {
  // A base of 45 degrees zoomed by 2 gives 22.5 degrees.
  fov = base_fov / factor;
  const mox23_window* w = engine->window;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(fov, w->aspect, w->znear, w->zfar);
  glMatrixMode(GL_MODELVIEW);
  // Leaves the modelview at identity, so any camera or transform set before the zoom is lost.
  glLoadIdentity();
}

void gl_ns_render::set_lighting(uint8_t on) {
  if (on == 1)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
}

void gl_ns_render::set_line_smoothing(uint8_t on) {
  if (on == 1) {
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
  } else {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
  }
}

// These act on the modelview stack because set_zoom and the window's resize both leave it as the
// current matrix.
void gl_ns_render::pop_state() { glPopMatrix(); }
void gl_ns_render::push_state() { glPushMatrix(); }
void gl_ns_render::reset_state() { glLoadIdentity(); }
void gl_ns_render::rotate(float angle, float x, float y, float z) { glRotatef(angle, x, y, z); }
void gl_ns_render::translate(float x, float y, float z) { glTranslatef(x, y, z); }

// OpenGL's column-major modelview array is the row-vector matrix the other
// back-ends hand out; here it includes the camera.
void gl_ns_render::get_model_matrix(float* out) {
  if (out) glGetFloatv(GL_MODELVIEW_MATRIX, out);
}

float* gl_ns_render::get_world_matrix(float* out) {
  if (out) glGetFloatv(GL_MODELVIEW_MATRIX, out);
  return out;
}

void gl_ns_render::set_camera(float ex, float ey, float ez, float tx, float ty, float tz, float ux,
                              float uy, float uz) {
  gluLookAt(ex, ey, ez, tx, ty, tz, ux, uy, uz);
  keep_camera(ex, ey, ez, tx, ty, tz, ux, uy, uz);
}

// Returns null instead of throwing when allocation fails.
mox23_mesh* gl_ns_render::create_mesh() { return new (std::nothrow) gl_ns_mesh; }

void gl_ns_render::upload_mesh(mox23_mesh* m) {
  gl_ns_mesh* mesh = static_cast<gl_ns_mesh*>(m);
  if (!mesh || !mesh->vertices) return;
  // The texture v coordinates are flipped in place only when compressed textures are in use.
  if (engine->texture->use_compressed == 1) flip_texture_v(mesh->vertex_array(), mesh->vertex_count);
  mesh->upload();
}
