/*
 * Drives DirectSound for the core. snd_init makes the one snd_manager, which opens the device and
 * sets the primary mix format. snd_create_playable then asks that manager for secondary buffers
 * over a sound's samples, and retries with a fixed silence when the device refuses the format or
 * size. snd_wave_file delivers sample bytes in one of two ways: through mmio from a disk file or a
 * memory-held file, or straight from a memory block whose RIFF data chunk it finds by scanning.
 * snd_sound owns its buffers and its reader, and refills a buffer from the reader after the device
 * has lost it. The volume functions turn the effects setting and the camera distance into
 * hundredths of a decibel.
 */
#include "core/sound/core_sound.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "common/random.h"
#include "core/core_globals.h"
#include "engine/mox23.h"

// The effects volume starts full until the game fills in its own settings.
snd_settings core_sound_settings = {0, 1.0f, 0};
snd_manager* core_sound_manager = nullptr;

namespace {

float channel_orientation = 1.0f;  // kept for snd_reversechannels; nothing reads it

// Built byte by byte, so the result is little-endian whatever the host order and the pointer may
// be unaligned inside a file. For example, bytes 01 02 00 00 give 0x201 (513).
DWORD le32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD le16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

// Null while there is no engine or the engine has no window yet.
HWND engine_window() {
  return core_engine && core_engine->window ? core_engine->window->hwnd : nullptr;
}


// Finds the data chunk of a RIFF/WAVE file held in memory; false when the
// block is not such a file.
bool find_wave_data(const BYTE* block, ULONG size, ULONG& offset, ULONG& length) {
  // The block needs at least the 12-byte RIFF header, with "RIFF" at 0 and "WAVE" at 8. The size
  // field at offset 4 is not checked.
  if (size < 12 || std::memcmp(block, "RIFF", 4) != 0 || std::memcmp(block + 8, "WAVE", 4) != 0) return false;
  ULONG pos = 12;
  // Each chunk starts with an 8-byte header: a four-character id, then a little-endian length.
  while (pos + 8 <= size) {
    DWORD chunk = le32(block + pos + 4);
    if (std::memcmp(block + pos, "data", 4) == 0) {
      offset = pos + 8;
      // The length is clipped to what the block really holds, so a data chunk claiming more never
      // reads past the end. For example, with size 100, a data header at 36 and a length of 1000,
      // this gives offset 44 and length 56.
      length = static_cast<ULONG>(std::min<unsigned long long>(chunk, size - offset));
      return true;
    }
    // Chunks are padded to an even length, hence the added chunk & 1. The sum is taken in 64 bits
    // so that a huge length cannot wrap around below size.
    unsigned long long next = 8ull + pos + chunk + (chunk & 1);
    // A chunk that runs past the end stops the search, and the block then counts as having no data
    // chunk.
    if (next > size) break;
    pos = static_cast<ULONG>(next);
  }
  return false;
}

// The buffer for `samples` bytes: whole sample frames, and never below the
// smallest buffer the device makes, so that a sound of no or very few samples
// plays as a short silence (fill pads what the samples do not cover).
DWORD buffer_bytes_for(DWORD samples, const WAVEFORMATEX& format) {
  // A zero nBlockAlign is taken as 1 so that the divisions below stay defined.
  const DWORD frame = format.nBlockAlign ? format.nBlockAlign : 1;
  // Drops a trailing partial frame. For example, 1001 bytes with 4-byte frames give 1000.
  DWORD bytes = samples / frame * frame;
  // The device minimum is rounded up to a whole frame. With 6-byte frames, for example, the result
  // is the next multiple of 6.
  if (bytes < DSBSIZE_MIN) bytes = (DSBSIZE_MIN + frame - 1) / frame * frame;
  return bytes;
}

// The effects volume taken as 0 to 1 whatever the game stored (NaN: 0).
float effects_volume() {
  const float v = core_sound_settings.volume;
  // Any comparison with NaN is false, so NaN falls through to 0. Values above 1 clamp to 1: 1.5
  // gives 1.
  return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
}

// Hundredths of a decibel for a factor 0 to 1: 0 full, -10000 silent.
int volume_of(float factor) { return static_cast<int>(factor * 10000) - 10000; }

// Four bytes of 16-bit mono silence and their format, for sounds the device
// refuses to play. They live as long as the program.
WAVEFORMATEX silence_format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
// Zero-initialized, which is silence for signed 16-bit samples. Its size is exactly what
// buffer_bytes_for yields for a sound this small.
BYTE silence_samples[DSBSIZE_MIN] = {};

}  // namespace

// ---- snd_wave_file -------------------------------------------------------

snd_wave_file::~snd_wave_file() {
  close();
  release_format();
}

void snd_wave_file::release_format() {
  // format_ is deleted only when read_header allocated it. A format passed to openFromMemory stays
  // the caller's.
  if (owns_format_) delete[] reinterpret_cast<BYTE*>(format_);
  format_ = nullptr;
  owns_format_ = false;
}

HRESULT snd_wave_file::open(const char* name, WAVEFORMATEX*, DWORD mode) {
  // Only reading is supported. Each open drops the previous handle and format first, so one reader
  // can be opened again.
  if (mode != SND_WAVE_READ || !name) return E_INVALIDARG;
  close();
  release_format();
  mode_ = mode;
  from_memory_ = false;
  // MMIO_ALLOCBUF gives mmio its own I/O buffer, which read walks directly through mmioGetInfo and
  // mmioAdvance.
  mmio_ = mmioOpen(const_cast<LPSTR>(name), nullptr, MMIO_ALLOCBUF | MMIO_READ);
  if (!mmio_) return E_FAIL;
  HRESULT hr = read_header();
  // read_header leaves the file inside the fmt chunk's parent, and resetFile then finds the data
  // chunk. If either step fails, the handle is closed, but an allocated format stays until the
  // next open or destruction.
  if (FAILED(hr) || FAILED(hr = resetFile())) {
    close();
    return hr;
  }
  // This is the size the data chunk declares. A file that ends sooner makes read stop short
  // instead.
  data_size_ = data_.cksize;
  return S_OK;
}

HRESULT snd_wave_file::openMemoryFile(const BYTE* file, ULONG size) {
  if (!file) return E_INVALIDARG;
  close();
  release_format();
  mode_ = SND_WAVE_READ;
  // Not the direct-memory path: the file is read through mmio's memory I/O procedure, the same way
  // as a file on disk.
  from_memory_ = false;
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<char*>(const_cast<BYTE*>(file));  // opened for reading only
  info.cchBuffer = static_cast<LONG>(size);
  mmio_ = mmioOpen(nullptr, &info, MMIO_READ);
  HRESULT hr = mmio_ ? read_header() : E_FAIL;
  if (SUCCEEDED(hr)) hr = resetFile();
  if (FAILED(hr)) {
    close();
    return hr;
  }
  data_size_ = data_.cksize;
  return S_OK;
}

HRESULT snd_wave_file::read_header() {
  // With no parent given, this descends into the first chunk of the file, which must be the
  // RIFF/WAVE form.
  if (mmioDescend(mmio_, &riff_, nullptr, 0) != MMSYSERR_NOERROR) return E_FAIL;
  if (riff_.ckid != FOURCC_RIFF || riff_.fccType != mmioFOURCC('W', 'A', 'V', 'E')) return E_FAIL;
  MMCKINFO fmt{};
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (mmioDescend(mmio_, &fmt, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
  // The fmt chunk must hold at least the 16 bytes of the PCM fields.
  if (fmt.cksize < 16) return E_FAIL;
  BYTE pcm[16];
  if (mmioRead(mmio_, reinterpret_cast<char*>(pcm), 16) != 16) return E_FAIL;
  WORD extra = 0;
  const WORD tag = le16(pcm);
  // Only non-PCM formats carry a size word for extra format bytes after the 16. Those bytes are
  // copied in after the struct.
  if (tag != WAVE_FORMAT_PCM) {
    BYTE extra_size[2];
    if (mmioRead(mmio_, reinterpret_cast<char*>(extra_size), 2) != 2) return E_FAIL;
    extra = le16(extra_size);
  }
  // One allocation holds the struct and its extra bytes, matching WAVEFORMATEX, whose extra bytes
  // follow cbSize. It is freed as a BYTE array in release_format.
  BYTE* storage = new (std::nothrow) BYTE[sizeof(WAVEFORMATEX) + extra];
  if (!storage) return E_OUTOFMEMORY;
  auto* f = reinterpret_cast<WAVEFORMATEX*>(storage);
  f->wFormatTag = tag;
  f->nChannels = le16(pcm + 2);
  f->nSamplesPerSec = le32(pcm + 4);
  f->nAvgBytesPerSec = le32(pcm + 8);
  f->nBlockAlign = le16(pcm + 12);
  f->wBitsPerSample = le16(pcm + 14);
  f->cbSize = extra;
  // Ownership is taken before the extra bytes are read, so a failure there still leaves the
  // allocation to release_format.
  format_ = f;
  owns_format_ = true;
  if (extra && mmioRead(mmio_, reinterpret_cast<char*>(storage + sizeof(WAVEFORMATEX)), extra) != extra) return E_FAIL;
  if (mmioAscend(mmio_, &fmt, 0) != MMSYSERR_NOERROR) return E_FAIL;
  return S_OK;
}

HRESULT snd_wave_file::openFromMemory(BYTE* data, ULONG size, WAVEFORMATEX* format, DWORD mode) {
  if (mode != SND_WAVE_READ || !data) return E_INVALIDARG;
  close();
  release_format();
  format_ = format;
  owns_format_ = false;
  mode_ = mode;
  from_memory_ = true;
  ULONG offset = 0, length = size;
  // A block that is not a RIFF/WAVE file, or has no data chunk, is played whole as raw samples, as
  // the silence block is.
  if (!find_wave_data(data, size, offset, length)) offset = 0, length = size;
  block_ = data + offset;
  block_size_ = length;
  block_pos_ = block_;
  data_size_ = length;
  return S_OK;
}

HRESULT snd_wave_file::resetFile() {
  if (from_memory_) {
    block_pos_ = block_;
    return S_OK;
  }
  if (!mmio_) return E_FAIL;
  // dwDataOffset points at the RIFF chunk's contents, whose first four bytes are the "WAVE" type.
  // Seeking past them lets the search start at the first child chunk, wherever earlier reads left
  // the file.
  if (mmioSeek(mmio_, static_cast<LONG>(riff_.dwDataOffset + sizeof(FOURCC)), SEEK_SET) < 0) return E_FAIL;
  data_.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (mmioDescend(mmio_, &data_, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
  // data_left_ counts what read may still deliver from this chunk.
  data_left_ = data_.cksize;
  return S_OK;
}

HRESULT snd_wave_file::read(BYTE* buffer, DWORD size, DWORD* bytes_read) {
  if (bytes_read) *bytes_read = 0;
  if (!buffer) return E_INVALIDARG;
  if (from_memory_) {
    // The bytes between the current position and the end of the block.
    ULONG left = static_cast<ULONG>(block_ + block_size_ - block_pos_);
    DWORD n = std::min<DWORD>(size, left);
    std::memcpy(buffer, block_pos_, n);
    if (bytes_read) *bytes_read = n;
    return S_OK;
  }
  if (!mmio_) return E_FAIL;
  MMIOINFO info{};
  // mmioGetInfo exposes mmio's I/O buffer directly. mmioSetInfo must hand it back before any other
  // mmio call, which is why every exit below goes through it.
  if (mmioGetInfo(mmio_, &info, 0) != MMSYSERR_NOERROR) return E_FAIL;
  const DWORD wanted = std::min(size, data_left_);
  DWORD n = 0;
  while (n < wanted) {
    // When the I/O buffer is used up, it is refilled. If it is still empty after that, the file
    // has ended.
    if (info.pchNext == info.pchEndRead &&
        (mmioAdvance(mmio_, &info, MMIO_READ) != MMSYSERR_NOERROR || info.pchNext == info.pchEndRead))
      break;  // the file ends before its data chunk says
    // What the I/O buffer holds, copied at once.
    const DWORD span = static_cast<DWORD>(std::min<size_t>(wanted - n, info.pchEndRead - info.pchNext));
    std::memcpy(buffer + n, info.pchNext, span);
    info.pchNext += span;
    n += span;
  }
  if (mmioSetInfo(mmio_, &info, 0) != MMSYSERR_NOERROR) return E_FAIL;
  data_left_ -= n;
  if (bytes_read) *bytes_read = n;
  return S_OK;
}

HRESULT snd_wave_file::close() {
  if (mmio_) mmioClose(mmio_, 0);
  mmio_ = nullptr;
  return S_OK;
}

// ---- snd_sound -----------------------------------------------------------

snd_sound::snd_sound(LPDIRECTSOUNDBUFFER* buffers, DWORD buffer_size, DWORD count, snd_wave_file* wave, DWORD flags)
    : buffers_(new LPDIRECTSOUNDBUFFER[count]), buffer_size_(buffer_size), count_(count), wave_(wave), flags_(flags) {
  // The buffer pointers are copied, and their references now belong to the sound, which releases
  // them. The caller's array itself is freed by the caller.
  for (DWORD i = 0; i < count; ++i) buffers_[i] = buffers[i];
  // Only the first buffer is filled. Buffers made by DuplicateSoundBuffer share its sample memory.
  fill(buffers_[0], FALSE);
}

snd_sound::~snd_sound() {
  for (DWORD i = 0; i < count_; ++i)
    if (buffers_[i]) buffers_[i]->Release();
  delete[] buffers_;
  // The sound owns its reader.
  delete wave_;
}

void snd_sound::forget_source() {
  // After this, fill returns E_INVALIDARG, so play fails on any buffer that had to be restored.
  delete wave_;
  wave_ = nullptr;
}

HRESULT snd_sound::fill(LPDIRECTSOUNDBUFFER buffer, BOOL repeat) {
  if (!buffer || !wave_) return E_INVALIDARG;
  // A lost buffer cannot be locked, so it is restored first.
  HRESULT hr = restore(buffer, nullptr);
  if (FAILED(hr)) return hr;
  void* area = nullptr;
  DWORD area_size = 0;
  // A single lock from offset 0 over the whole buffer, so there is no wrapped second region.
  if (FAILED(hr = buffer->Lock(0, buffer_size_, &area, &area_size, nullptr, nullptr, 0))) return hr;
  BYTE* bytes = static_cast<BYTE*>(area);
  // Rewinds so that the buffer is always filled from the first sample.
  wave_->resetFile();
  DWORD got = 0;
  wave_->read(bytes, area_size, &got);
  const WAVEFORMATEX* f = wave_->format();
  // 8-bit PCM is unsigned, with 128 as its midpoint. 16-bit PCM is signed, with 0 as silence.
  const BYTE silence = f && f->wBitsPerSample == 8 ? 128 : 0;
  if (got == 0) {
    std::memset(bytes, silence, area_size);
  } else if (got < area_size) {
    if (repeat) {
      // With repeat set, the sound is read again from its start until the buffer is full.
      for (DWORD filled = got; filled < area_size;) {
        wave_->resetFile();
        DWORD more = 0;
        wave_->read(bytes + filled, area_size - filled, &more);
        // A read that yields nothing pads the rest with silence and ends the loop.
        if (more == 0) {
          std::memset(bytes + filled, silence, area_size - filled);
          break;
        }
        filled += more;
      }
    } else {
      std::memset(bytes + got, silence, area_size - got);
    }
  }
  buffer->Unlock(area, area_size, nullptr, 0);
  return S_OK;
}

HRESULT snd_sound::restore(LPDIRECTSOUNDBUFFER buffer, BOOL* restored) {
  if (!buffer) return E_INVALIDARG;
  if (restored) *restored = FALSE;
  DWORD status = 0;
  HRESULT hr = buffer->GetStatus(&status);
  if (FAILED(hr)) return hr;
  if (status & DSBSTATUS_BUFFERLOST) {
    while ((hr = buffer->Restore()) == DSERR_BUFFERLOST) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A restored buffer has lost its contents, and the caller must fill it again.
    if (restored) *restored = TRUE;
  }
  return S_OK;
}

LPDIRECTSOUNDBUFFER snd_sound::freeBuffer() {
  for (DWORD i = 0; i < count_; ++i) {
    DWORD status = 0;
    // The first buffer that is not playing is the one reused.
    if (buffers_[i] && SUCCEEDED(buffers_[i]->GetStatus(&status)) && !(status & DSBSTATUS_PLAYING)) return buffers_[i];
  }
  // When every buffer is busy, a random one is taken, so its sound is cut off and started again.
  return count_ ? buffers_[mox_rand() % count_] : nullptr;
}

LPDIRECTSOUNDBUFFER snd_sound::getBuffer(DWORD index) { return index < count_ ? buffers_[index] : nullptr; }

HRESULT snd_sound::play(DWORD priority, DWORD flags, LONG volume, LONG frequency, LONG pan) {
  LPDIRECTSOUNDBUFFER buffer = freeBuffer();
  if (!buffer) return E_FAIL;
  BOOL restored = FALSE;
  HRESULT hr = restore(buffer, &restored);
  if (FAILED(hr)) return hr;
  // A buffer lost since it was last filled gets its samples back, without looping.
  if (restored && FAILED(hr = fill(buffer, FALSE))) return hr;
  // Each setting is applied only when the buffer was made with the matching control flag. A
  // frequency of -1 keeps the buffer's own rate.
  if (flags_ & DSBCAPS_CTRLVOLUME) buffer->SetVolume(volume);
  if (frequency != -1 && (flags_ & DSBCAPS_CTRLFREQUENCY)) buffer->SetFrequency(static_cast<DWORD>(frequency));
  if (flags_ & DSBCAPS_CTRLPAN) buffer->SetPan(pan);
  return buffer->Play(0, priority, flags);
}

HRESULT snd_sound::stop() {
  HRESULT hr = S_OK;
  // The results are ORed together, so any failure's sign bit makes the combined result read as
  // failed.
  for (DWORD i = 0; i < count_; ++i) hr |= buffers_[i]->Stop();
  return hr;
}

HRESULT snd_sound::reset() {
  HRESULT hr = S_OK;
  for (DWORD i = 0; i < count_; ++i) hr |= buffers_[i]->SetCurrentPosition(0);
  return hr;
}

BOOL snd_sound::isPlaying() {
  for (DWORD i = 0; i < count_; ++i) {
    DWORD status = 0;
    if (buffers_[i] && SUCCEEDED(buffers_[i]->GetStatus(&status)) && (status & DSBSTATUS_PLAYING)) return TRUE;
  }
  return FALSE;
}

// ---- snd_manager ---------------------------------------------------------

snd_manager::~snd_manager() {
  if (device_) device_->Release();
}

HRESULT snd_manager::initialize(HWND window, DWORD level) {
  // Initializing again releases the previous device first.
  if (device_) device_->Release();
  device_ = nullptr;
  HRESULT hr = DirectSoundCreate8(nullptr, &device_, nullptr);
  if (FAILED(hr)) return hr;
  return device_->SetCooperativeLevel(window, level);
}

HRESULT snd_manager::setPrimaryFormat(DWORD channels, DWORD rate, DWORD bits) {
  if (!device_) return CO_E_NOTINITIALIZED;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  // The primary buffer stands for the device's mix format. It is created only to set that format,
  // then released.
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  LPDIRECTSOUNDBUFFER primary = nullptr;
  HRESULT hr = device_->CreateSoundBuffer(&desc, &primary, nullptr);
  if (FAILED(hr)) return hr;
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<WORD>(channels);
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = static_cast<WORD>(bits);
  // For example, 2 channels of 16 bits give 4-byte frames, and at 22050 Hz that makes 88200 bytes
  // per second.
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  hr = primary->SetFormat(&f);
  primary->Release();
  return hr;
}

HRESULT snd_manager::createFromMemory(snd_sound** out, BYTE* data, ULONG size, WAVEFORMATEX* format, DWORD flags,
                                      GUID algorithm, DWORD count) {
  if (!device_) return CO_E_NOTINITIALIZED;
  if (!out || !data || !format || count == 0) return E_INVALIDARG;
  *out = nullptr;
  auto* wave = new (std::nothrow) snd_wave_file;
  if (!wave) return E_OUTOFMEMORY;
  // The call cannot fail here: data is non-null and the mode is read.
  wave->openFromMemory(data, size, format, SND_WAVE_READ);
  // Only the samples go into the buffer, not the file's RIFF header.
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = flags;
  // getSize is the length of the data chunk (or of the whole raw block), so the buffer is sized to
  // the samples alone.
  desc.dwBufferBytes = buffer_bytes_for(wave->getSize(), *format);
  desc.lpwfxFormat = format;
  desc.guid3DAlgorithm = algorithm;
  // Value-initialized, so that cleanup after a failure releases only the buffers actually created.
  auto* buffers = new (std::nothrow) LPDIRECTSOUNDBUFFER[count]();
  if (!buffers) {
    delete wave;
    return E_OUTOFMEMORY;
  }
  HRESULT hr = device_->CreateSoundBuffer(&desc, &buffers[0], nullptr);
  for (DWORD i = 1; i < count && SUCCEEDED(hr); ++i) {
    // Buffers with effects cannot be duplicated, so each one is created on its own.
    hr = (flags & DSBCAPS_CTRLFX) ? device_->CreateSoundBuffer(&desc, &buffers[i], nullptr)
                                  : device_->DuplicateSoundBuffer(buffers[0], &buffers[i]);
  }
  if (FAILED(hr)) {
    for (DWORD i = 0; i < count; ++i)
      if (buffers[i]) buffers[i]->Release();
    delete[] buffers;
    delete wave;
    return hr;
  }
  *out = new snd_sound(buffers, desc.dwBufferBytes, count, wave, flags);
  // snd_sound has copied the pointers, so only this temporary array goes.
  delete[] buffers;
  return S_OK;
}

// ---- volumes, start and stop ----------------------------------------------

int snd_volume_flat() { return volume_of(effects_volume()); }

namespace {

float listener_distance(const Vector3& point) {
  // The listener is the camera position plus its eye offset.
  return (point - (core_camera.position + core_camera.eye_offset)).length();
}

}  // namespace

int snd_volume_3d(const Vector3& point) {
  const float d = listener_distance(point);
  if (std::isnan(d)) return volume_of(0);  // a point nowhere is heard nowhere
  // A worked case: at distance 104, f is 0.5, giving half the effects volume. At 4 or closer, f is
  // 0 (full volume); at 204 or farther, f is 1 (silent).
  float f = (d - 4) / 200;
  // !(f > 0) also catches a NaN from the division, not only negatives.
  if (!(f > 0)) f = 0;
  if (f >= 1) f = 1;
  return volume_of(effects_volume() * (1 - f));
}

int snd_volume_3d_start(const Vector3& point) {
  // A point with NaN or infinite coordinates gives a distance that is not finite.
  return std::isfinite(listener_distance(point)) ? DSBVOLUME_MAX : volume_of(0);
}

HRESULT snd_create_playable(snd_sound** out, BYTE* data, ULONG size, WAVEFORMATEX* format, DWORD flags,
                            const char* name) {
  if (!core_sound_manager) return CO_E_NOTINITIALIZED;
  // A single buffer, with no 3D algorithm chosen.
  HRESULT hr = core_sound_manager->createFromMemory(out, data, size, format, flags, GUID{}, 1);
  // Only these two results are treated as the sound's own fault. Any other failure is returned as
  // it is.
  if (hr == DSERR_BADFORMAT || hr == DSERR_INVALIDPARAM) {
    core_output("^8SND: ^3Warning! %s cannot be played here; it stays silent.^7", name ? name : "");
    hr = core_sound_manager->createFromMemory(out, silence_samples, sizeof silence_samples, &silence_format, flags,
                                              GUID{}, 1);
  }
  return hr;
}

void snd_reversechannels(int reverse) { channel_orientation = reverse ? -1.0f : 1.0f; }

void snd_init() {
  core_output("^8SND: ^2This sound system powered by DirectSound.");
  core_output("^8SND: create()");
  // Deleting the old manager releases its device before a new one is opened.
  delete core_sound_manager;
  core_sound_manager = new snd_manager;
  core_output("^8SND: init()");
  core_sound_manager->initialize(engine_window(), DSSCL_PRIORITY);
  // Stereo, 16-bit, 22050 Hz for the primary mix.
  core_sound_manager->setPrimaryFormat(2, 22050, 16);
  channel_orientation = 1.0f;
  core_output("^8SND: done...");
}

void snd_done() {
  delete core_sound_manager;
  core_sound_manager = nullptr;
}

void snd_fatal_create() { core_fatal("Could not create sound buffer.\nCore will now exit."); }
void snd_fatal_get() { core_fatal("Could not get sound buffer.\nCore will now exit."); }
