// The DirectSound 8 device object.
#include <dsound.h>

#include <cstring>
#include <memory>
#include <new>

#include "openal_device.h"
#include "sound_buffer.h"

const GUID DS3DALG_DEFAULT = {};

namespace mox_dsound {
namespace {

// A reference-counted device object that starts with one reference. It holds one reference on the
// shared OpenAL device, taken by DirectSoundCreate8 and given back at the final Release.
class DirectSound final : public IDirectSound8 {
 public:
  ULONG AddRef() override { return ++references_; }
  // The OpenAL reference is dropped before deleting. When this is the last device object, every
  // buffer still alive loses its source.
  ULONG Release() override {
    ULONG left = --references_;
    if (left == 0) {
      release_openal();
      delete this;
    }
    return left;
  }

  // The stored level gates CreateSoundBuffer and is handed to every primary buffer made
  // afterwards.
  HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
    if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    level_ = level;
    return DS_OK;
  }

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    // 36 is the description's size where pointers are 32 bits wide.
    if (!desc || outer || (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != 36)) return DSERR_INVALIDPARAM;
    // Until SetCooperativeLevel succeeds, level_ stays 0.
    if (level_ == 0) return DSERR_UNINITIALIZED;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      // A primary buffer takes no size and no format. Its format is set later through its own
      // SetFormat.
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      auto* primary = new (std::nothrow) PrimaryBuffer(level_);
      if (!primary) return DSERR_OUTOFMEMORY;
      *out = primary;
      return DS_OK;
    }
    if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    if (!valid_pcm_format(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    // 8-bit PCM is unsigned and centred on 128, while 16-bit is signed and centred on 0, so a new
    // buffer starts silent.
    const unsigned char silence = desc->lpwfxFormat->wBitsPerSample == 8 ? 128 : 0;
    auto data = SampleData::make(desc->dwBufferBytes, silence);
    if (!data) return DSERR_OUTOFMEMORY;
    SecondaryBuffer* buffer = SecondaryBuffer::create(desc->dwFlags, *desc->lpwfxFormat, std::move(data));
    if (!buffer) return DSERR_OUTOFMEMORY;
    *out = buffer;
    return DS_OK;
  }

  HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* out) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    auto* source = dynamic_cast<SecondaryBuffer*>(original);
    if (!source) return DSERR_INVALIDCALL;  // primary buffers cannot be duplicated
    // Once the OpenAL device has closed, the buffer has no source left to copy.
    if (source->device_gone()) return DSERR_INVALIDCALL;
    SecondaryBuffer* copy = source->duplicate();
    if (!copy) return DSERR_OUTOFMEMORY;
    *out = copy;
    return DS_OK;
  }

 private:
  // The destructor is private, so the object can only be destroyed through Release.
  ~DirectSound() = default;
  ULONG references_ = 1;
  DWORD level_ = 0;
};

}  // namespace
}  // namespace mox_dsound

// The GUID is ignored. OpenAL is acquired first; if the allocation then fails, that reference is
// given back so the count stays balanced.
HRESULT DirectSoundCreate8(LPCGUID, LPDIRECTSOUND8* out, LPUNKNOWN outer) {
  if (!out || outer) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (!mox_dsound::acquire_openal()) return DSERR_NODRIVER;
  auto* ds = new (std::nothrow) mox_dsound::DirectSound;
  if (!ds) {
    mox_dsound::release_openal();
    return DSERR_OUTOFMEMORY;
  }
  *out = ds;
  return DS_OK;
}
