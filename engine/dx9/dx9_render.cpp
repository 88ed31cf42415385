/*
 * Carries the Direct3D 9 device calls shared by the back-ends, each doing nothing on the device
 * when the engine has none. Meshes are prepared in upload_mesh: tangents are packed into the
 * vertex colours, v is flipped, and the vertices are copied into the mesh's buffer. draw_mesh then
 * sets the world matrix, stream and format before drawing.
 */
#include "engine/dx9/dx9_render.h"

#include <new>
#include <vector>

#include "common/memory/work_ledger.h"
#include "engine/dx9/dx9_mesh.h"
#include "engine/dx9/dx9_util.h"
#include "engine/matrix_math.h"
#include "engine/tangent_frame.h"

IDirect3DDevice9* dx9_render_base::device() const { return device_of(engine); }

void dx9_render_base::init() {
  transform_render::init();
  // The stride of 36 matches sizeof(dx9_vertex), and every stream source and upload here uses it.
  vertex_stride = 36;
}

void dx9_render_base::present() {
  if (IDirect3DDevice9* d = device()) d->Present(nullptr, nullptr, nullptr, nullptr);
  // Statistics update after each present, even without a device.
  stats_after_present(*this);
}

void dx9_render_base::clear_color() {
  if (IDirect3DDevice9* d = device()) d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
}

void dx9_render_base::clear_depth() {
  if (IDirect3DDevice9* d = device()) d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

void dx9_render_base::set_depth_test(uint8_t on) {
  IDirect3DDevice9* d = device();
  if (!d) return;
  // Only 1 turns the depth test on, and writes go with it; any other value turns both off.
  d->SetRenderState(D3DRS_ZENABLE, on == 1 ? D3DZB_TRUE : D3DZB_FALSE);
  d->SetRenderState(D3DRS_ZWRITEENABLE, on == 1 ? TRUE : FALSE);
}

void dx9_render_base::set_solid(uint8_t on) {
  if (IDirect3DDevice9* d = device())
    d->SetRenderState(D3DRS_FILLMODE, on == 1 ? D3DFILL_SOLID : D3DFILL_WIREFRAME);
}

void dx9_render_base::set_culling(uint8_t on) {
  // With culling on, triangles wound clockwise on screen are dropped.
  if (IDirect3DDevice9* d = device())
    d->SetRenderState(D3DRS_CULLMODE, on == 1 ? D3DCULL_CW : D3DCULL_NONE);
}

void dx9_render_base::set_line_smoothing(uint8_t on) {
  if (IDirect3DDevice9* d = device())
    d->SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, on == 1 ? TRUE : FALSE);
}

void dx9_render_base::set_alpha_test(uint8_t on) {
  IDirect3DDevice9* d = device();
  if (!d) return;
  // Pixels pass only with alpha above 191 of 255. Values other than 0 and 1 leave the alpha-test
  // state as it was.
  if (on == 1) {
    d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    d->SetRenderState(D3DRS_ALPHAREF, 191);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  } else if (on == 0) {
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  }
}

void dx9_render_base::begin_scene() {
  if (IDirect3DDevice9* d = device()) d->BeginScene();
}

void dx9_render_base::end_scene() {
  if (IDirect3DDevice9* d = device()) d->EndScene();
}

// The result is null when allocation fails.
mox23_mesh* dx9_render_base::create_mesh() { return new (std::nothrow) dx9_mesh; }

void dx9_render_base::upload_mesh(mox23_mesh* m) {
  auto* mesh = static_cast<dx9_mesh*>(m);
  if (!mesh || !mesh->vertices) return;
  // Tangents are computed from v as the caller gave it, before the flip below.
  fill_vertex_colors(*mesh);
  // Direct3D samples images from the top: v runs the other way.
  dx9_vertex* v = mesh->vertex_data();
  // A v of 0.25 becomes 0.75. Each upload flips again, so uploading the same vertices twice
  // restores the original v.
  for (int32_t i = 0; i < mesh->vertex_count; ++i) v[i].v = 1.0f - v[i].v;

  // The byte count is vertices times stride; for example, 4 vertices give 144 bytes.
  upload_vertices(device(), mesh->vertex_buffer, mesh->locked_data, v,
                  UINT(mesh->vertex_count) * UINT(vertex_stride), DWORD(mesh->vertex_format));
}

void dx9_render_base::draw_mesh(mox23_mesh* m) {
  // The draw is counted before any check, even for a null mesh.
  work_add(work_kind::meshes_drawn, 1);
  auto* mesh = static_cast<dx9_mesh*>(m);
  if (!mesh) return;
  IDirect3DDevice9* d = device();
  if (d && mesh->vertex_buffer) {
    // The fixed-function stages place the mesh by the world matrix: a mesh
    // drawn outside a shader slot, or by the back-end without programs, lands
    // where the object is. Programs take their matrices in begin_shader.
    draw_world_matrix = transforms.world();
    D3DXMATRIX w = to_d3dx(draw_world_matrix);
    d->SetTransform(D3DTS_WORLD, &w);
    d->SetStreamSource(0, mesh->vertex_buffer, 0, UINT(vertex_stride));
    d->SetFVF(DWORD(mesh->vertex_format));
    d->DrawPrimitive(mesh->mesh_type == MOX23_TRIANGLE_STRIP ? D3DPT_TRIANGLESTRIP
                                                             : D3DPT_TRIANGLELIST,
                     0, UINT(mesh->primitive_count));
  }
  // This grows by three per primitive even when nothing was drawn; a strip of 10 vertices adds 24.
  vertex_counter += 3 * mesh->primitive_count;
}

void dx9_render_base::set_camera(float ex, float ey, float ez, float tx, float ty, float tz,
                                 float ux, float uy, float uz) {
  // The camera is kept even without a device; only the view transform needs one.
  keep_camera(ex, ey, ez, tx, ty, tz, ux, uy, uz);
  D3DXMATRIX v = to_d3dx(view_matrix);
  if (IDirect3DDevice9* d = device()) d->SetTransform(D3DTS_VIEW, &v);
}

void dx9_render::fill_vertex_colors(dx9_mesh& mesh) {
  // An empty mesh has no frames to compute.
  if (mesh.vertex_count <= 0) return;
  std::vector<tangent_frame> frames(size_t(mesh.vertex_count));
  // The layout tells the shared tangent code where position, normal and texture coordinates lie
  // within the 36-byte vertex.
  const vertex_layout layout = {sizeof(dx9_vertex), offsetof(dx9_vertex, x),
                                offsetof(dx9_vertex, nx), offsetof(dx9_vertex, u)};
  compute_tangent_frames(mesh.vertices, layout, mesh.vertex_count, mesh.primitive_count,
                         mesh.mesh_type, frames.data());
  dx9_vertex* v = mesh.vertex_data();
  for (int32_t i = 0; i < mesh.vertex_count; ++i) {
    // Tangent x, y and z and then the handedness each become one colour byte, in the order
    // dx9_vertex's colour lays them out.
    v[i].color[0] = to_color_byte(frames[i].tangent.x);
    v[i].color[1] = to_color_byte(frames[i].tangent.y);
    v[i].color[2] = to_color_byte(frames[i].tangent.z);
    v[i].color[3] = to_color_byte(frames[i].handedness);
  }
}
