#pragma once
// The core procedures the game binds at start-up by name, each with the type
// the core declares for it (core/core_mox2.h). A procedure the core does not
// provide stays null and the game leaves its step out.
#include "core/core_mox2.h"

struct core_bindings {
  // The factories of the objects the game makes.
  new_root_proc new_root;
  new_skybox2_proc new_skybox2;
  new_water_proc new_water;
  new_heightmap_proc new_heightmap;
  new_snd_proc new_snd;
  new_sndloop_proc new_sndloop;
  new_plane_proc new_plane;
  new_decor_proc new_decor;
  new_static_proc new_static;
  new_kdx_mark_proc new_kdx_mark;
  new_kdx_car_proc new_kdx_car;
  new_kdx_raceorder_proc new_kdx_raceorder;
  new_kdx_ai_proc new_kdx_ai;
  network3_cleanup_proc network3_cleanup;
  network3_client_connect_proc network3_client_connect;
  network3_client_disconnect_proc network3_client_disconnect;
  network3_client_select_proc network3_client_select;
  network3_client_send_proc network3_client_send;
  network3_client_recv_proc network3_client_recv;
  core_existsfile_proc core_existsfile;
  core_listingfiles_proc core_listingfiles;
  core_numfonts_proc core_numfonts;
  core_render_blend_proc core_render_blend;
  core_modellib_get_proc core_modellib_get;
  core_getobjname_proc core_getobjname;
  core_setlastfilescreen_proc core_setlastfilescreen;
  core_qbx_fopen_proc core_qbx_fopen;
  core_qbx_dirfiles_proc core_qbx_dirfiles;
  core_qbx_getprocaddress_proc core_qbx_getprocaddress;
  snd_reversechannels_proc snd_reversechannels;
  snd_sheet_create_proc snd_sheet_create;
  snd_sheet_add_proc snd_sheet_add;
  snd_sheet_destroy_proc snd_sheet_destroy;
  blink_get_proc blink_get;
  blink_setattr_proc blink_setattr;
  blink_proc_proc blink_proc;
  stopper_get_proc stopper_get;
  stopper_setattr_proc stopper_setattr;
  stopper_proc_proc stopper_proc;
};

extern core_bindings corep;

// Looks the 39 procedures up through the core, then the five pack-file
// procedures through the pack library's lookup.
void core_bind_all(core_mox2* core);
