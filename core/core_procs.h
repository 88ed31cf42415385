#pragma once
// The core's procedure table (112 names) and the plain procedures the core
// itself provides in it.
#include "core/core_mox2.h"

struct qbx_file;
struct file_listing;

extern core_proc_entry core_procs[CORE_PROC_COUNT];

// The procedure of the first entry whose name matches (any case). A name no
// entry carries shows a message box and gives null; an entry whose procedure
// is not built gives null quietly.
core_proc core_proc_lookup(const char* name);

// The names in table order joined by `separator`, in a buffer valid until the
// next call; a separator that would not fit is cut so the list always does.
const char* core_proc_list(const char* separator);

// Timing (core_stopper.cpp).
int stopper_get(int index);
void stopper_setattr(int index, int value, int mode);
void stopper_proc(int index);
int blink_get();
void blink_setattr(int period);
void blink_proc();

// Settings and pack services (core_services.cpp).
void core_setservermode(int on);
void core_setservertex(const char* name);
int core_existsfile(const char* game_path);
int core_listingfiles(int flags, file_listing* listing);
int core_settemp(const char* scratch_file, const char* destination);
int core_numfonts();
qbx_file* core_qbx_fopen(const char* game_path);
int core_qbx_dirfiles(const char* prefix);
float core_gettimescale();
Model* core_modellib_get(const char* name);
void game_setgrav(float x, float y, float z);
void game_setjump(float x, float y, float z);
void game_updateFOV();
void game_setaddkill(int bonus);
