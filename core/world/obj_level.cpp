/*
 * Builds a level from one MS3D model under maps. The constructor loads the model, builds its
 * collision model and places it at the level's position, then copies every mesh into an engine
 * vertex buffer. draw walks those buffers in mesh order and binds each mesh's material shader
 * around its draw. kill releases the buffers and the collision model and drops the model pointer,
 * which the model table still owns.
 */
#include "core/world/obj_level.h"

#include "core/world/model_triangles.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_pose.h"
#include "engine/mox23.h"

obj_map_ms3d::obj_map_ms3d(const char* map_name) : obj_world(Vector3(0.0f, 0.0f, 0.0f)) {
  char path[255];
  // A name that would overflow the 255-byte path throws before any model lookup.
  if (!obj_path(path, "maps", map_name, ".ms3d")) obj_fail("Level name too long", map_name);
  model = obj_find_model(path);
  if (!model) obj_fail("Level model not loaded", path);
  // Both buildCollision and fill_buffers multiply positions by scale, so it has to be set before
  // either runs.
  scale = 1.0f;
  buildCollision();
  placeCollision();
  fill_buffers();
}

// Every triangle of mesh i becomes three vertices of buffer i, in the order
// of the mesh's triangle indices.
void obj_map_ms3d::fill_buffers() {
  for (int32_t i = 0; i < model->numMeshes; ++i) {
    // A null buffer ends the fill, so buffers can hold fewer entries than the model has meshes.
    // The draw loop still matches buffer i to mesh i because buffers are added only in mesh order.
    mox23_mesh* buffer = buffers.add(3 * model->meshes[i].numTriangles, 1);
    if (!buffer) return;
    int vertex = 0;
    model_mesh_triangles(*model, i, [&](const ModelTriangle& t, const ModelVertex* const (&corners)[3]) {
      for (int l = 0; l < 3; ++l, ++vertex) {
        const float* p = corners[l]->position;
        const float* n = t.normals[l];
        buffer->set_vertex(vertex, t.s[l], t.t[l], n[0], n[1], n[2], p[0] * scale, p[1] * scale, p[2] * scale);
      }
    });
    obj_render()->upload_mesh(buffer);
  }
}

void obj_map_ms3d::buildCollision() {
  // The previous collision model is destroyed first, so calling this again replaces the model
  // rather than adding a second one.
  obj_colmodel_destroy(colModel);
  obj_build_colmodel(this, model, model_pose::rest, scale);
}

void obj_map_ms3d::placeCollision() { obj_pose(position).place(colModel); }

void obj_map_ms3d::kill() {
  // Repeated kills return early, so the buffers and the collision model are released only once.
  if (state == OBJ_DEAD) return;
  buffers.release();
  obj_colmodel_destroy(colModel);
  model = nullptr;
  state = OBJ_DEAD;
}

// A mesh without a material is drawn without binding a shader slot.
void obj_map_ms3d::draw() {
  mox23_render* render = obj_render();
  mox23_texture* texture = obj_texture();
  if (state == OBJ_DEAD || !model || !render || !texture) return;
  render->push_state();
  render->translate(position.x, position.y, position.z);
  for (size_t i = 0; i < buffers.size(); ++i) {
    const int32_t index = model->meshes[i].materialIndex;
    // An index that is negative or not below numMaterials counts as no material.
    const bool has_material = index >= 0 && index < model->numMaterials;
    const int id = has_material ? model->materials[index].materialId : -1;
    if (has_material) texture->begin_shader(id);
    render->draw_mesh(buffers[i]);
    if (has_material) texture->end_shader(id);
  }
  render->pop_state();
}
