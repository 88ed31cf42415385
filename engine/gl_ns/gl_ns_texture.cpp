#include "engine/gl/gl_headers.h"
#include "engine/gl_ns/gl_ns_classes.h"

void gl_ns_texture::begin_shader(int32_t slot) {
  const shader_slot* s = slot_at(slot);
  if (!s) return;
  set_texturing(1);
  glBindTexture(GL_TEXTURE_2D, gl_texture_name(s->textures[0]));
}

// No flush here: present flushes the frame, and a flush per slot made the
// driver hand every model's draw to its rasteriser on its own.
void gl_ns_texture::end_shader(int32_t slot) {
  if (!slot_at(slot)) return;
  set_texturing(0);
}
