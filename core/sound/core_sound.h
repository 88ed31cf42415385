#pragma once
// The core's sound system: the DirectSound device wrapper, sounds made of
// secondary buffers, the WAV reader, the sound settings and the volume rules.
#include <dsound.h>
#include <mmsystem.h>

#include <cstdint>

#include "common/vector3.h"

// Filled by the game through core_mox2::getSoundSettings.
struct snd_settings {
  int32_t master;  // the game's master switch; kept, not read here
  float volume;    // effects volume, 0 to 1
  int32_t mixer;   // the game's mixer setting; kept, not read here
};

extern snd_settings core_sound_settings;

constexpr DWORD SND_WAVE_READ = 1;
constexpr DWORD SND_WAVE_WRITE = 2;

// Reads the samples of a WAV file, or of a block of memory.
class snd_wave_file {
 public:
  snd_wave_file() = default;
  ~snd_wave_file();
  snd_wave_file(const snd_wave_file&) = delete;
  snd_wave_file& operator=(const snd_wave_file&) = delete;

  // Opens a WAV file for reading: reads its header and stops at the data chunk.
  HRESULT open(const char* name, WAVEFORMATEX* format, DWORD mode);
  // Opens a whole WAV file held in memory, like open. The header is read in
  // place: the bytes stay the caller's and must outlive the reading.
  HRESULT openMemoryFile(const BYTE* file, ULONG size);
  // Reads samples from memory. A block that holds a whole RIFF/WAVE file is
  // read from its data chunk, so the header never plays as sound.
  HRESULT openFromMemory(BYTE* data, ULONG size, WAVEFORMATEX* format, DWORD mode);
  DWORD getSize() const { return data_size_; }
  HRESULT resetFile();
  HRESULT read(BYTE* buffer, DWORD size, DWORD* bytes_read);
  HRESULT close();

  WAVEFORMATEX* format() const { return format_; }

 private:
  HRESULT read_header();
  void release_format();

  WAVEFORMATEX* format_ = nullptr;
  bool owns_format_ = false;
  HMMIO mmio_ = nullptr;
  MMCKINFO riff_{};
  MMCKINFO data_{};
  DWORD data_size_ = 0;
  DWORD data_left_ = 0;
  DWORD mode_ = 0;
  bool from_memory_ = false;
  BYTE* block_ = nullptr;
  BYTE* block_pos_ = nullptr;
  ULONG block_size_ = 0;
};

// One sound: a set of secondary buffers over the same samples.
class snd_sound {
 public:
  snd_sound(LPDIRECTSOUNDBUFFER* buffers, DWORD buffer_size, DWORD count, snd_wave_file* wave, DWORD flags);
  ~snd_sound();
  snd_sound(const snd_sound&) = delete;
  snd_sound& operator=(const snd_sound&) = delete;

  HRESULT fill(LPDIRECTSOUNDBUFFER buffer, BOOL repeat);
  // The samples it was made of go (their buffers keep them): a buffer lost
  // afterwards cannot be filled again.
  void forget_source();
  HRESULT restore(LPDIRECTSOUNDBUFFER buffer, BOOL* restored);
  LPDIRECTSOUNDBUFFER freeBuffer();
  LPDIRECTSOUNDBUFFER getBuffer(DWORD index);
  HRESULT play(DWORD priority, DWORD flags, LONG volume, LONG frequency, LONG pan);
  HRESULT stop();
  HRESULT reset();
  BOOL isPlaying();

 private:
  LPDIRECTSOUNDBUFFER* buffers_;
  DWORD buffer_size_;
  DWORD count_;
  snd_wave_file* wave_;
  DWORD flags_;
};

// The device.
class snd_manager {
 public:
  snd_manager() = default;
  ~snd_manager();
  snd_manager(const snd_manager&) = delete;
  snd_manager& operator=(const snd_manager&) = delete;

  HRESULT initialize(HWND window, DWORD level);
  HRESULT setPrimaryFormat(DWORD channels, DWORD rate, DWORD bits);
  HRESULT createFromMemory(snd_sound** out, BYTE* data, ULONG size, WAVEFORMATEX* format, DWORD flags,
                           GUID algorithm, DWORD count);
  LPDIRECTSOUND8 device() const { return device_; }

 private:
  LPDIRECTSOUND8 device_ = nullptr;
};

extern snd_manager* core_sound_manager;

// Volumes in hundredths of a decibel from the effects volume, and from the
// distance of a point to the listener (full up to 4 units, silent from 204).
int snd_volume_flat();
int snd_volume_3d(const Vector3& point);
// The volume a positional sound starts playing at: full, until its next
// update gives it its distance's; silent at a place that is no point (NaN or
// infinite coordinates), which is never heard.
int snd_volume_3d_start(const Vector3& point);

// One buffer over a sound's samples for a sound object. A format or size the
// device refuses gives a warning naming the sound and a short silence in its
// place; only a missing device or memory fails.
HRESULT snd_create_playable(snd_sound** out, BYTE* data, ULONG size, WAVEFORMATEX* format, DWORD flags,
                            const char* name);

// Start and stop of the sound system (core_mox2::initSound / doneSound).
void snd_init();
void snd_done();
void snd_reversechannels(int reverse);

// Fatal sound errors: message box, then exit.
[[noreturn]] void snd_fatal_create();
[[noreturn]] void snd_fatal_get();
