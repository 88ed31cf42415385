/*
 * Keeps one process-wide OpenAL device and context, counted by references. The first
 * acquire_openal opens them, and if that fails nothing stays open and the count stays unchanged;
 * the release_openal that brings the count to zero closes them. Every live SecondaryBuffer is
 * listed in buffers, so the final release can strip their OpenAL objects while the context is
 * still current. openal_open reports whether the device is open, so buffers can be created.
 */
#include "openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "sound_buffer.h"

namespace mox_dsound {
namespace {
ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
int references = 0;
std::vector<SecondaryBuffer*> buffers;  // every buffer alive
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
  // A release with the count already at zero is ignored.
  if (references == 0 || --references > 0) return;
  // Buffers drop their sources and buffers before the context is destroyed. They stay enlisted and
  // alive for whoever still holds them.
  for (SecondaryBuffer* b : buffers) b->lose_openal();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  context = nullptr;
  device = nullptr;
}

bool openal_open() { return references > 0; }

void enlist_buffer(SecondaryBuffer* buffer) { buffers.push_back(buffer); }

void delist_buffer(SecondaryBuffer* buffer) { buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end()); }

}  // namespace mox_dsound
