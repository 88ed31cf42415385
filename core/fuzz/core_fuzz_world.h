#pragma once
// The world the core's fuzz targets build objects in: a scratch game tree
// with box models and a silent "null.wav", the core's packs on it, sound on
// OpenAL Soft's null output, a model table and a recording engine. Made once
// per process; each run writes its data file, builds one object from it,
// runs it a few frames and deletes it with everything it made.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fuzz/scratch_dir.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/sound/core_sheet.h"
#include "core/sound/core_sound.h"
#include "core/world/obj_kit.h"
#include "core/world/obj_world.h"
#include "engine/tests/support/fake_engine.h"
#include "modellib/modellib.h"
#include "tools/modelgen/modelgen.h"

namespace core_fuzz {

inline int quiet(const char*, ...) { return 0; }

// A 16-bit mono WAV of `samples` zero samples.
inline std::vector<uint8_t> silent_wav(uint32_t samples) {
  std::vector<uint8_t> w(44 + samples * 2, 0);
  auto put = [&w](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; i++) w[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::copy_n("RIFF", 4, w.begin());
  put(4, static_cast<uint32_t>(w.size() - 8), 4);
  std::copy_n("WAVEfmt ", 8, w.begin() + 8);
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, 1, 2);
  put(24, 22050, 4);
  put(28, 44100, 4);
  put(32, 2, 2);
  put(34, 16, 2);
  std::copy_n("data", 4, w.begin() + 36);
  put(40, samples * 2, 4);
  return w;
}

class world {
 public:
  // The models every seed names, loaded once and kept; later slots are
  // emptied after each run so the table never fills.
  static constexpr int kKeptModels = 8;

  world() {
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("MOX_NONINTERACTIVE", "1", 1);
    scratch_.enter();
    std::filesystem::create_directories("base");
    const std::vector<uint8_t> wav = silent_wav(64);
    scratch_dir::write("null.wav", wav.data(), wav.size());
    const modelgen::bytes box = modelgen::write_ms3d(modelgen::box_model(1));
    for (const char* name : {"models/box.ms3d", "models/mini_body.ms3d", "models/mini_wheel.ms3d"})
      scratch_dir::write(name, box.data(), box.size());
    core_output = quiet;
    core_init_packs();
    snd_init();
    core_sound_manager->device()->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY);
    modellib_init(256);
    core_engine = &engine_.record;
    engine_.record.log = quiet;
    mlib_setEngineMOX23(&engine_.record);
    core_time_scale = 1.0f;
    for (const char* name : {"models\\box.ms3d", "models\\mini_body.ms3d", "models\\mini_wheel.ms3d"})
      modellib_get(name);
    scratch_.leave();
  }

  // One of several kinds of data file, the first byte of the input picking
  // which; the rest is the file.
  struct kind {
    const char* file;
    obj_world* (*make)();
  };
  template <size_t N>
  void run_kind(const kind (&kinds)[N], const uint8_t* data, size_t size) {
    if (size == 0) return;
    const kind& k = kinds[data[0] % N];
    run(k.file, data + 1, size - 1, k.make);
  }

  // Writes the data file, then runs `make` inside the tree: the object it
  // returns, and everything linked behind it, runs three frames and is
  // deleted. A constructor that throws obj_load_error (or runs out of memory)
  // has refused the file; any other exception is a fault the fuzzer reports.
  template <typename Make>
  void run(const char* file, const uint8_t* data, size_t size, Make make) {
    scratch_.enter();
    scratch_dir::write(file, data, size);
    snd_sheet_create(64);
    obj_world* made = obj_build_or(make, [] { return nullptr; });
    for (int frame = 0; frame < 3 && made; frame++) {
      engine_.i.now += 16;
      for (obj_world* o = made; o; o = o->next) o->collide(made);
      for (obj_world* o = made; o; o = o->next) o->update();
      for (obj_world* o = made; o; o = o->next) o->draw();
    }
    while (made) {
      obj_world* next = made->next;
      delete made;
      made = next;
    }
    snd_sheet_destroy();
    for (int slot = kKeptModels; slot < 256; slot++) modellib_remove(slot);
    fake::calls().clear();
    scratch_.leave();
  }

 private:
  scratch_dir scratch_{"mox_core_fuzz"};
  fake::engine engine_;
};

}  // namespace core_fuzz
