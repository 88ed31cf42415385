#include "openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace mox_dsound {
namespace {
ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
int references = 0;
}  // namespace

bool acquire_openal() {
  if (references == 0) {
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      device = nullptr;
      context = nullptr;
      return false;
    }
    // DirectSound has no distance model: every buffer is heard as set.
    alDistanceModel(AL_NONE);
  }
  ++references;
  return true;
}

void release_openal() {
  if (references == 0 || --references > 0) return;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  context = nullptr;
  device = nullptr;
}

}  // namespace mox_dsound
