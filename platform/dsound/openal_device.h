#pragma once
// One OpenAL device and context shared by every DirectSound object. The
// device objects hold it open. Buffers enlist while they live: when the last
// device object is released, each buffer still held by someone loses its
// OpenAL source (a DirectSound buffer plays nothing once its device is gone)
// and the device closes, whoever keeps buffers until the process ends.
namespace mox_dsound {

class SecondaryBuffer;

bool acquire_openal();
void release_openal();
bool openal_open();

void enlist_buffer(SecondaryBuffer* buffer);
void delist_buffer(SecondaryBuffer* buffer);

}  // namespace mox_dsound
