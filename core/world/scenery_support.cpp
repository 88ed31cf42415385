/*
 * Gives the scenery objects one place for engine access, timing, materials, data files and paths.
 * The engine getters return null while there is no engine, and scenery_flip_v returns 0.
 */
#include "core/world/scenery_support.h"

#include <cstdio>

#include "common/text_utils.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_material.h"
#include "engine/mox23.h"

void scenery_fail(const char* what, const char* path) {
  core_output("^1%s: %s", what, path);
  throw scenery_error(std::string(what) + ": " + path);
}

mox23_render* scenery_render() { return core_engine ? core_engine->render : nullptr; }
mox23_shader* scenery_shader() { return core_engine ? core_engine->shader : nullptr; }
mox23_texture* scenery_texture() { return core_engine ? core_engine->texture : nullptr; }

float scenery_time_step(uint32_t& last) {
  const uint32_t now = core_clock_now();
  // The unsigned difference stays correct across a clock wrap: last 4294967000 and now 200 give
  // 496 ticks, which is 0.496 at time scale 1.
  const float dt = static_cast<float>(now - last) / 1000.0f * core_time_scale;
  last = now;
  return dt;
}

int scenery_material(const char* texture) {
  if (!texture || !texture[0]) return -1;
  char name[255];
  str_copy_pad(texture, name, sizeof name);  // the loader rewrites the extension
  return core_load_material(name);
}

bool scenery_read_file(const char* path, const std::function<void(const parsed_line&)>& line) {
  core_packfile file;
  // A result of zero or less from open counts as failure; otherwise each record goes to the
  // callback in file order.
  if (file.open(path) <= 0) return false;
  while (file.hasMore()) line(file.readRecord());
  file.close();
  return true;
}

bool scenery_path(const char* folder, const char* name, const char* extension, char out[255]) {
  const int n = std::snprintf(out, 255, "%s\\%s%s", folder, name ? name : "", extension);
  // snprintf returns the length it wanted, so 255 or more means the path was cut. With folder
  // heightmaps and extension .dat, there is room for a name of 239 characters.
  return n >= 0 && n < 255;
}

int scenery_flip_v() {
  return core_engine && core_engine->api_type == API_DIRECT3D9 && core_engine->texture &&
                 core_engine->texture->use_compressed == 0
             ? 1
             : 0;
}
