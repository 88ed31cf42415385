// The core interface object: version, engine start-up with its version checks,
// pack start-up, time scale, camera and file services, and the two exports.
#include <windows.h>

#include <cstring>

#include "common/exit_status.h"
#include "common/text_utils.h"
#include "core/core_api.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_material.h"
#include "core/core_packs.h"
#include "core/core_procs.h"
#include "core/sound/core_sound.h"
#include "engine/mox23.h"
#include "modellib/modellib.h"

namespace {

// The checks compare these as plain unsigned numbers, so an equal version passes and any lower one
// is fatal.
constexpr uint32_t MIN_ENGINE_VERSION = 0xBEFD2310u;
constexpr uint32_t MIN_MODELLIB_VERSION = 0x4D4C1300u;

// These are filled by load_engine_library in the constructor. They stay null when the library or
// an export is missing, and initEngine and the window-mode export test for that.
HMODULE engine_library = nullptr;
getEngineVersion_proc engine_version = nullptr;
getEngine23API_proc engine_factory = nullptr;
getEngineWindowModes_proc engine_window_modes = nullptr;
core_proc reserved_proc = nullptr;

class core_mox2_impl final : public core_mox2 {
 public:
  // Each new instance turns server mode off, resets the server texture, starts the model library
  // and loads the engine library again, which overwrites the handles above.
  core_mox2_impl() {
    core_server_mode = 0;
    str_copy_pad("notex.tga", core_server_texture, sizeof core_server_texture);
    modellib_init(256);
    load_engine_library();
  }

  uint32_t getVersion() override { return CORE_VERSION; }
  // Gives 0 when the engine library lacks the version export.
  uint32_t getEngineVersion() override { return engine_version ? engine_version() : 0; }
  mox23_engine* getEngine() override { return core_engine; }
  core_proc getProcAddress(const char* name) override { return core_proc_lookup(name); }
  const char* getProcList(const char* separator) override { return core_proc_list(separator); }
  void setReserved(core_proc proc) override { reserved_proc = proc; }
  void setOutput(mox_output_proc output) override { core_output = output; }

  // The order matters. The version is checked before the factory, so a too-old engine ends the
  // process before it is created. The shader hooks need the engine library's handle, and the model
  // library only gets core_engine once it exists.
  void initEngine(const char* renderer) override {
    if (!engine_version || !engine_factory) {
      core_output("^1ERROR! The engine library engine_mox2.dll cannot be loaded.");
      return;
    }
    core_check_engine_version(engine_version());
    // A null renderer name is passed as an empty string.
    core_engine = engine_factory(renderer ? renderer : "");
    if (!core_engine) return;  // the engine said why; the game stops
    // Either export may be absent. Without the reader, the material code resolves program files
    // itself before handing them to the engine.
    core_bind_engine_shaders(
        reinterpret_cast<engine_set_game_file_reader_proc>(GetProcAddress(engine_library, "engine_set_game_file_reader")),
        reinterpret_cast<engine_begin_shader_load_proc>(GetProcAddress(engine_library, "engine_begin_shader_load")));

    core_output("^5Init modellib...");
    // Ends the process when the model library is too old or does not list ms3d.
    core_check_modellib(mlib_getVersion(), mlib_getSupportedModels());
    mlib_setLoadMaterial(core_load_material);
    mlib_setReleaseMaterial(core_release_material);
    mlib_setEngineMOX23(core_engine);
    game_updateFOV();
  }

  void initSound() override { snd_init(); }
  int initPacks() override { return core_init_packs(); }
  void doneSound() override { snd_done(); }
  void donePacks() override { core_done_packs(); }
  snd_settings* getSoundSettings() override { return &core_sound_settings; }
  void setTimeScale(float scale) override { core_time_scale = scale; }
  free_camera* getCamera() override { return &core_camera; }
  const char* getFileName(const char* game_path) override { return core_resolve_file(game_path, core_pack_list); }
  Model* addModel(const char* path) override { return modellib_add(path, core_resolve_file(path, core_pack_list)); }

  void setTextureFormat(int format) override {
    core_texture_format = format;
    // The running engine gets the change at once. Before the engine exists, only the global is
    // set, and the material loader reads it later.
    if (core_engine && core_engine->texture) core_engine->texture->use_compressed = format;
  }

 private:
  // The bare name is looked up in the program's own folder, never through
  // the system's search path.
  static void load_engine_library() {
    engine_library = LoadLibraryA("engine_mox2.dll");
    if (!engine_library) return;
    engine_version = reinterpret_cast<getEngineVersion_proc>(GetProcAddress(engine_library, "getEngineVersion"));
    engine_factory = reinterpret_cast<getEngine23API_proc>(GetProcAddress(engine_library, "getEngine23API"));
    engine_window_modes =
        reinterpret_cast<getEngineWindowModes_proc>(GetProcAddress(engine_library, "getEngineWindowModes"));
  }
};

}  // namespace

MOX_EXPORT void core_check_engine_version(uint32_t version) {
  // For example, a version one below the minimum is fatal, while the minimum itself passes.
  if (version < MIN_ENGINE_VERSION)
    core_fatal(va_format("FATAL ERROR! Too old version of Engine!\nRequired version is %X, but you have version %X!",
                         MIN_ENGINE_VERSION, version));
}

MOX_EXPORT void core_check_modellib(uint32_t version, const char* supported) {
  if (version < MIN_MODELLIB_VERSION)
    core_fatal(va_format("ERROR! Too old version of modellib_mox2.dll!\nRequired version is %X, but you have version %X!",
                         MIN_MODELLIB_VERSION, version));
  core_output("^5Version of modellib_mox2.dll: %X", version);
  core_output("^5modellib_mox2 version %X supports '%s' models.", version, supported ? supported : "");
  // A null list of model types is fatal as well.
  if (!supported || !strstr(supported, "ms3d")) core_fatal("ERROR! ms3d model not supported!");
}

namespace {

HWND box_owner() {
  // Before the engine has a window, the box has no owner.
  return (core_engine && core_engine->window) ? core_engine->window->hwnd : nullptr;
}

}  // namespace

void core_message_box(const char* text) { MessageBoxA(box_owner(), text, "CORE v2.3", MB_OK); }

void core_fatal(const char* text) {
  core_message_box(text);
  ExitProcess(kExitStopped);
  abort();  // not reached
}

extern "C" {
// Each call makes a new interface object, and the caller holds it.
MOX_EXPORT core_mox2* getCoreAPI() { return new core_mox2_impl(); }
// The underscore names forward to the plain exports.
MOX_EXPORT core_mox2* _getCoreAPI() { return getCoreAPI(); }
MOX_EXPORT uint32_t getCoreVersion() { return CORE_VERSION; }
MOX_EXPORT uint32_t _getCoreVersion() { return getCoreVersion(); }
MOX_EXPORT int32_t core_engine_window_modes(const char* renderer, mox23_window_mode* modes, int32_t capacity) {
  // MOX23_NO_RENDERER comes back when the engine library or its window-mode export could not be
  // found.
  return engine_window_modes ? engine_window_modes(renderer, modes, capacity) : MOX23_NO_RENDERER;
}
}
