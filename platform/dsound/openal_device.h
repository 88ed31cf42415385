#pragma once
// One OpenAL device and context shared by every DirectSound object; it stays
// open while any device or buffer object holds a reference.
namespace mox_dsound {

bool acquire_openal();
void release_openal();

}  // namespace mox_dsound
