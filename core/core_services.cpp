// Plain procedures of the core's table: server mode, pack services, world
// constants and the field-of-view report.
#include <cmath>

#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/core_procs.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

void core_setservermode(int on) { core_server_mode = on; }

void core_setservertex(const char* name) { str_copy_pad(name, core_server_texture, sizeof core_server_texture); }

// The pack procedures below need the packs started; before that they find
// nothing.
int core_existsfile(const char* game_path) {
  // Both the pack list and the bound procedure are checked, so before core_init_packs this answers
  // 0 instead of calling through null.
  if (!core_pack_list || !core_qbx.existsfile) return 0;
  return core_qbx.existsfile(game_path, core_pack_list);
}

int core_listingfiles(int flags, file_listing* listing) {
  // Returns 1 whenever the pack procedure ran, whatever it listed; a null listing also gives 0.
  if (!core_pack_list || !core_qbx.listingfiles || !listing) return 0;
  core_qbx.listingfiles(flags, listing, core_pack_list);
  return 1;
}

int core_settemp(const char* scratch_file, const char* destination) {
  // Needs only the bound procedure, not the pack list.
  if (!core_qbx.settemp) return 0;
  core_qbx.settemp(scratch_file, destination);
  return 1;
}

int core_numfonts() { return 6; }

qbx_file* core_qbx_fopen(const char* game_path) {
  if (!core_pack_list || !core_qbx.fopen) return nullptr;
  return core_qbx.fopen(game_path, core_pack_list);
}

int core_qbx_dirfiles(const char* prefix) {
  if (!core_pack_list || !core_qbx.dirfiles) return 0;
  // A null prefix is passed on as an empty string.
  core_qbx.dirfiles(core_pack_list, prefix ? prefix : "");
  return 1;
}

float core_gettimescale() { return core_time_scale; }

Model* core_modellib_get(const char* name) { return modellib_get(name); }

void game_setgrav(float x, float y, float z) { core_gravity = Vector3(x, y, z); }

void game_setjump(float x, float y, float z) { core_jump = Vector3(x, y, z); }

void game_setaddkill(int bonus) { core_kill_bonus = bonus; }

void game_updateFOV() {
  if (!core_engine || !core_engine->render) return;
  // 0.017453292 is pi/180, turning the renderer's degrees into radians: 90 degrees gives about
  // 1.5708 and a printed cosine near 0. Only output is produced; no setting changes.
  const float fov = core_engine->render->get_fov() * 0.017453292f;
  core_output("fov_cos = %f", std::cos(fov));
}
