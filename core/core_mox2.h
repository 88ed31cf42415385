#pragma once
// core_mox2: the engine core's public face. The game links the library and
// calls getCoreAPI once; every other service is reached through the object's
// nineteen operations or through its procedure table (getProcAddress).
#include <windef.h>

#include <cstdint>

#include "common/export.h"
#include "common/output.h"

struct mox23_engine;
struct snd_settings;
class free_camera;
class Model;

constexpr uint32_t CORE_VERSION = 0xBCFD2310u;

// A procedure of a name table, cast by the caller to its real type.
typedef void (*core_proc)();

// One {name, procedure} entry of a name table.
struct core_proc_entry {
  const char* name;
  core_proc proc;
};

constexpr int CORE_PROC_COUNT = 112;

class core_mox2 {
 public:
  virtual ~core_mox2() = default;
  virtual uint32_t getVersion() = 0;
  virtual uint32_t getEngineVersion() = 0;
  virtual mox23_engine* getEngine() = 0;
  virtual core_proc getProcAddress(const char* name) = 0;
  virtual const char* getProcList(const char* separator) = 0;
  virtual void setReserved(core_proc proc) = 0;
  virtual void setOutput(mox_output_proc output) = 0;
  virtual void initEngine(const char* renderer) = 0;
  virtual void initSound() = 0;
  virtual int initPacks() = 0;
  virtual void doneSound() = 0;
  virtual void donePacks() = 0;
  virtual snd_settings* getSoundSettings() = 0;
  virtual void setTimeScale(float scale) = 0;
  virtual free_camera* getCamera() = 0;
  virtual const char* getFileName(const char* game_path) = 0;
  virtual Model* addModel(const char* path) = 0;
  virtual void setTextureFormat(int format) = 0;
};

typedef core_mox2* (*getCoreAPI_proc)();
typedef uint32_t (*getCoreVersion_proc)();

struct mox23_window_mode;

extern "C" {
MOX_EXPORT core_mox2* getCoreAPI();
MOX_EXPORT core_mox2* _getCoreAPI();
MOX_EXPORT uint32_t getCoreVersion();
MOX_EXPORT uint32_t _getCoreVersion();
// The window modes a renderer opens, as the engine library the core loaded
// answers them (getEngineWindowModes_proc, engine/mox23.h); MOX23_NO_RENDERER
// before getCoreAPI has loaded an engine library that answers.
MOX_EXPORT int32_t core_engine_window_modes(const char* renderer, mox23_window_mode* modes, int32_t capacity);
}

// The types of the table's procedures that clients bind, written once here:
// a client casts what getProcAddress returns to the named type, and the
// core's tests check every type against the procedure it names.
struct Vector3;
struct file_listing;
struct qbx_file;
class obj_world;

// Object factories.
typedef obj_world* (*new_root_proc)();
typedef obj_world* (*new_snd_proc)(const char* sound);
typedef obj_world* (*new_sndloop_proc)(const char* sound);
typedef obj_world* (*new_heightmap_proc)(const char* name, Vector3 position);
typedef obj_world* (*new_water_proc)(const char* name);
typedef obj_world* (*new_skybox2_proc)(const char* name);
typedef obj_world* (*new_plane_proc)(const char* model, float yaw, Vector3 position);
typedef obj_world* (*new_decor_proc)(const char* model, float yaw, Vector3 position);
typedef obj_world* (*new_static_proc)(const char* model, float yaw, Vector3 position);
typedef obj_world* (*new_kdx_mark_proc)(const char* model, float mass, float yaw, Vector3 position);
typedef obj_world* (*new_kdx_car_proc)(const char* car, obj_world* start, float yaw, Vector3 position);
typedef obj_world* (*new_kdx_raceorder_proc)(int order, int is_finish, Vector3 position);
typedef obj_world* (*new_kdx_ai_proc)(const char* driver, const char* car, obj_world* start, Vector3 offset);

// Names, files, drawing and models.
typedef const char* (*core_getobjname_proc)(int id);
typedef int (*core_existsfile_proc)(const char* game_path);
typedef int (*core_listingfiles_proc)(int flags, file_listing* listing);
typedef int (*core_numfonts_proc)();
typedef void (*core_render_blend_proc)(obj_world* first);
typedef Model* (*core_modellib_get_proc)(const char* name);
typedef void (*core_setlastfilescreen_proc)(void (*hook)(const char* name));
typedef qbx_file* (*core_qbx_fopen_proc)(const char* game_path);
typedef int (*core_qbx_dirfiles_proc)(const char* prefix);
typedef core_proc (*core_qbx_getprocaddress_proc)(const char* name);
typedef float (*core_gettimescale_proc)();
typedef void (*core_setservermode_proc)(int on);
typedef void (*core_setservertex_proc)(const char* name);

// Sound.
typedef void (*snd_reversechannels_proc)(int reverse);
typedef void (*snd_sheet_create_proc)(int count);
typedef int (*snd_sheet_add_proc)(const char* path);
typedef void (*snd_sheet_destroy_proc)();

// Stoppers and the blinker.
typedef int (*stopper_get_proc)(int index);
typedef void (*stopper_setattr_proc)(int index, int value, int mode);
typedef void (*stopper_proc_proc)(int index);
typedef int (*blink_get_proc)();
typedef void (*blink_setattr_proc)(int period);
typedef void (*blink_proc_proc)();

// The notified two-socket network layer's client.
typedef int (*network3_cleanup_proc)();
typedef int (*network3_client_connect_proc)(HWND* window, const char* host, int port1, int port2);
typedef int (*network3_client_disconnect_proc)();
typedef int (*network3_client_select_proc)();
typedef int (*network3_client_send_proc)(const char* data, int length);
typedef int (*network3_client_recv_proc)(char* buffer, int size);
