#pragma once
// core_mox2: the engine core's public face. The game links the library and
// calls getCoreAPI once; every other service is reached through the object's
// nineteen operations or through its procedure table (getProcAddress).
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

extern "C" {
MOX_EXPORT core_mox2* getCoreAPI();
MOX_EXPORT core_mox2* _getCoreAPI();
MOX_EXPORT uint32_t getCoreVersion();
MOX_EXPORT uint32_t _getCoreVersion();
}

// Procedures of the table that the game binds, as it calls them.
typedef int (*stopper_get_proc)(int index);
typedef void (*stopper_setattr_proc)(int index, int value, int mode);
typedef void (*stopper_proc_proc)(int index);
typedef int (*blink_get_proc)();
typedef void (*blink_setattr_proc)(int period);
typedef void (*blink_proc_proc)();
typedef float (*core_gettimescale_proc)();
typedef int (*core_numfonts_proc)();
typedef void (*core_setservermode_proc)(int on);
typedef void (*core_setservertex_proc)(const char* name);
