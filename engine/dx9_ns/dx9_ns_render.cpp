#include "engine/dx9/dx9_mesh.h"
#include "engine/dx9/dx9_util.h"
#include "engine/dx9_ns/dx9_ns_classes.h"

void dx9_ns_render::set_lighting(uint8_t on) {
  if (IDirect3DDevice9* d = device()) d->SetRenderState(D3DRS_LIGHTING, on == 1 ? TRUE : FALSE);
}

// Stage 0 modulates the texture with the vertex colour, so vertices are
// opaque white: a zero colour would draw every mesh black.
void dx9_ns_render::fill_vertex_colors(dx9_mesh& mesh) {
  dx9_vertex* v = mesh.vertex_data();
  for (int32_t i = 0; i < mesh.vertex_count; ++i)
    v[i].color[0] = v[i].color[1] = v[i].color[2] = v[i].color[3] = 255;
}
