#pragma once
// The core procedures the game binds at start-up by name. A procedure the
// core does not provide stays null and the game leaves its step out.
#include "core/core_mox2.h"
#include "core/core_procs.h"

struct file_listing;
struct qbx_file;

struct core_bindings {
  core_proc new_root, new_skybox2, new_water, new_heightmap, new_snd, new_sndloop, new_plane,
      new_decor, new_static, new_kdx_mark, new_kdx_car, new_kdx_raceorder, new_kdx_ai;
  core_proc network3_cleanup, network3_client_connect, network3_client_disconnect,
      network3_client_select, network3_client_send, network3_client_recv;
  int (*core_existsfile)(const char*);
  int (*core_listingfiles)(int, file_listing*);
  int (*core_numfonts)();
  core_proc core_render_blend;
  core_proc core_modellib_get;
  core_proc core_getobjname;
  void (*core_setlastfilescreen)(void (*hook)(const char*));
  qbx_file* (*core_qbx_fopen)(const char*);
  int (*core_qbx_dirfiles)(const char*);
  core_proc (*core_qbx_getprocaddress)(const char*);
  void (*snd_reversechannels)(int);
  void (*snd_sheet_create)(int);
  int (*snd_sheet_add)(const char*);
  void (*snd_sheet_destroy)();
  int (*blink_get)();
  void (*blink_setattr)(int);
  void (*blink_proc)();
  int (*stopper_get)(int);
  void (*stopper_setattr)(int, int, int);
  void (*stopper_proc)(int);
};

extern core_bindings corep;

// Looks the 39 procedures up through the core, then the five pack-file
// procedures through the pack library's lookup.
void core_bind_all(core_mox2* core);
