/*
 * Defines the core's shared globals with their starting values. core_output starts as a printer
 * that drops everything until the game sets one, and core_clock_now falls back to 0 until the
 * engine and its input exist.
 */
#include "core/core_globals.h"

#include "engine/mox23.h"

namespace {
int core_silent(const char*, ...) { return 0; }
}  // namespace

mox_output_proc core_output = core_silent;
mox23_engine* core_engine = nullptr;
int core_texture_format = 0;
float core_time_scale = 0.0f;
Vector3 core_gravity(0.0f, -0.6f, 0.0f);
Vector3 core_jump(0.0f, 0.11f, 0.0f);
int32_t core_kill_bonus = 50;
int32_t core_server_mode = 0;
char core_server_texture[64] = "notex.tga";
free_camera core_camera;
qbx_packlist* core_pack_list = nullptr;

uint32_t core_clock_now() {
  if (!core_engine || !core_engine->input) return 0;
  return core_engine->input->get_time();
}
