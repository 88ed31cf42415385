// Any bytes as a WAV file: loaded into a sound sheet, made into each kind of
// sound object and played. Whatever the file holds, every object gets a
// buffer (a short silence when the device cannot play it) and nothing ends
// the program.
#include <cstddef>
#include <cstdint>

#include "core/core_factories.h"
#include "core/fuzz/core_fuzz_world.h"
#include "core/world/obj_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core_fuzz::world world;
  world.run("sounds/fuzz.wav", data, size, [] {
    obj_world* first = new_snd("sounds\\fuzz.wav");
    obj_world* last = first;
    for (obj_world* o : {new_sndloop("sounds\\fuzz.wav"), new_snd3d("sounds\\fuzz.wav", Vector3(10, 0, 0)),
                         new_sndloop3d("sounds\\fuzz.wav", Vector3(300, 0, 0))}) {
      last->next = o;
      last = o;
    }
    for (obj_world* o = first; o; o = o->next) {
      if (!static_cast<obj_snd_base*>(o)->sound) std::abort();
      o->command(CMD_PLAY);
    }
    return first;
  });
  return 0;
}
