/*
 * Gives the combat objects one place to load models and data files, build collision from animated
 * poses, read model figures with null guards and time their steps against the engine clock. Models
 * come from the model table first and are loaded, through name resolution over the pack list, only
 * when the table lacks them. A model that is unnamed or fails to load is reported and gives null,
 * while a missing data file is reported and thrown.
 */
#include "core/combat/object_assets.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "common/path_map.h"
#include "common/text_utils.h"
#include "core/combat/combat_factories_a.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/world/obj_colmodel.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

bool in_range(int32_t index, int32_t count) { return index >= 0 && index < count; }

}  // namespace

Model* asset_model(const char* name) {
  if (!name || !name[0]) {
    core_output("^1No model named for an object");
    return nullptr;
  }
  // The table is searched first, so each model is loaded once and shared.
  if (Model* model = modellib_get(name)) return model;
  Model* model = modellib_add(name, core_resolve_file(name, core_pack_list));
  if (!model) core_output("^1Model not loaded: %s", name);
  return model;
}

void asset_read_data(const char* path, const std::function<void(const parsed_line&)>& on_line) {
  FILE* file = mox_fopen(core_resolve_file(path, core_pack_list), "rb");
  if (!file) {
    core_output("^1Data file not found: %s", path);
    throw std::runtime_error(std::string("data file not found: ") + path);
  }
  // The size is measured once; reading goes on until the position reaches it, so an empty file
  // never calls on_line.
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  while (std::ftell(file) < size) on_line(parse_line(file_read_line(file)));
  std::fclose(file);
}

void asset_data_path(char (&out)[255], const char* folder, const char* name) {
  // snprintf cuts the path to fit the field; a null name gives the folder followed by a backslash.
  std::snprintf(out, sizeof out, "%s\\%s", folder, name ? name : "");
}

void asset_build_colmodel_animated(obj_base* obj, const Model* model) {
  obj->colModel = obj_colmodel_new();
  if (model) {
    for (int32_t m = 0; m < model->numMeshes; ++m) {
      const ModelMesh& mesh = model->meshes[m];
      for (int32_t t = 0; t < mesh.numTriangles; ++t) {
        const int32_t tri = mesh.triangleIndices[t];
        // Triangles whose indices fall outside the model's counts are left out of the shape.
        if (!in_range(tri, model->numTriangles)) continue;
        const int32_t* v = model->triangles[tri].vertexIndices;
        if (!in_range(v[0], model->numVertices) || !in_range(v[1], model->numVertices) ||
            !in_range(v[2], model->numVertices))
          continue;
        obj_colmodel_add_triangle(obj->colModel, model->vertices[v[0]].animatedPosition,
                                  model->vertices[v[1]].animatedPosition,
                                  model->vertices[v[2]].animatedPosition);
      }
    }
  }
  // Finalised even without triangles, so the object always gets a shape.
  obj_colmodel_finalise(obj->colModel);
}

float asset_model_fps(const Model* model) { return model ? model->fps : 0.0f; }
int asset_model_frames(const Model* model) { return model ? model->totalFrames : 0; }
float asset_model_radius(const Model* model) {
  return model ? model->bound_radius : 0.0f;
}
float asset_model_top(const Model* model) { return model ? model->max.y : 0.0f; }

void asset_model_prepare(Model* model) {
  if (model) model->prepare();
}
void asset_model_animate(Model* model, float time, int next_key, int interpolate) {
  if (model) model->animate(time, next_key, interpolate);
}
void asset_model_draw(Model* model) {
  if (model) model->draw();
}
void asset_model_draw_frame(Model* model, int key_a, int key_b, float t) {
  if (model) model->drawFrame(key_a, key_b, t);
}

uint32_t asset_now() { return core_clock_now(); }

mox23_render* asset_render() { return core_engine ? core_engine->render : nullptr; }

float asset_time_step(uint32_t& last_time, bool scaled) {
  const uint32_t now = core_clock_now();
  // Unsigned subtraction keeps the difference right across a clock wrap: last 4294967000 and now
  // 200 give 496 ms.
  float step = static_cast<float>(now - last_time) / 1000.0f;
  if (scaled) step *= core_time_scale;
  last_time = now;
  return step;
}

void asset_launch_arrow(obj_world* owner, float damage, int kind, float speed, Vector3 start,
                        Vector3 aim) {
  // The arrow is appended only when the factory returns one.
  if (obj_world* arrow = new_arrow("models\\arrow.ms3d", owner, damage, kind, 1, speed, start, aim))
    owner->append(arrow);
}
