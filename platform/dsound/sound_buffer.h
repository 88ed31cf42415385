#pragma once
// Secondary and primary DirectSound buffers over OpenAL sources.
#include <dsound.h>

#include <AL/al.h>

#include <cstdlib>
#include <memory>

namespace mox_dsound {

// The bytes of a buffer, shared by the buffer and its duplicates. They come
// zeroed from the allocator, which gives a large block as fresh pages: the
// samples written into it are the first pass over that memory.
class SampleData {
 public:
  // `size` bytes of silence; null without the memory.
  static std::shared_ptr<SampleData> make(size_t size, unsigned char silence);
  SampleData(const SampleData&) = delete;
  SampleData& operator=(const SampleData&) = delete;
  ~SampleData() { std::free(bytes_); }

  unsigned char* data() const { return bytes_; }
  size_t size() const { return size_; }

  unsigned version = 0;  // raised by every Unlock

 private:
  SampleData(unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}
  unsigned char* bytes_;
  size_t size_;
};

bool valid_pcm_format(const WAVEFORMATEX& f);

class SecondaryBuffer final : public IDirectSoundBuffer {
 public:
  // Null without an open device or when OpenAL cannot make a source.
  static SecondaryBuffer* create(DWORD flags, const WAVEFORMATEX& format, std::shared_ptr<SampleData> data);
  // Null when OpenAL cannot make a source.
  SecondaryBuffer* duplicate();
  // The device closes: the source goes; from now on the buffer keeps its
  // settings and plays nothing.
  void lose_openal();
  bool device_gone() const { return source_ == 0; }

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetCurrentPosition(LPDWORD play_cursor, LPDWORD write_cursor) override;
  HRESULT GetFrequency(LPDWORD frequency) override;
  HRESULT GetPan(LPLONG pan) override;
  HRESULT GetStatus(LPDWORD status) override;
  HRESULT GetVolume(LPLONG volume) override;
  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
               DWORD flags) override;
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT SetCurrentPosition(DWORD position) override;
  HRESULT SetFormat(LPCWAVEFORMATEX format) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT SetPan(LONG pan) override;
  HRESULT SetFrequency(DWORD frequency) override;
  HRESULT Stop() override;
  HRESULT Unlock(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) override;
  HRESULT Restore() override;

 private:
  SecondaryBuffer(DWORD flags, const WAVEFORMATEX& format, std::shared_ptr<SampleData> data);
  ~SecondaryBuffer();
  bool upload_if_changed();
  ALint source_state() const;
  void apply_pan();

  ULONG references_ = 1;
  DWORD flags_;
  WAVEFORMATEX format_;
  std::shared_ptr<SampleData> data_;
  ALuint source_ = 0;
  ALuint al_buffer_ = 0;
  unsigned uploaded_version_ = ~0u;
  bool looping_ = false;
  DWORD position_ = 0;  // play position while not playing or paused
  LONG volume_ = 0;
  LONG pan_ = 0;
  DWORD frequency_;
};

class PrimaryBuffer final : public IDirectSoundBuffer {
 public:
  explicit PrimaryBuffer(DWORD cooperative_level) : level_(cooperative_level) {}

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT GetCurrentPosition(LPDWORD, LPDWORD) override { return DSERR_INVALIDCALL; }
  HRESULT GetFrequency(LPDWORD) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT GetPan(LPLONG) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT GetStatus(LPDWORD status) override;
  HRESULT GetVolume(LPLONG) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT SetFormat(LPCWAVEFORMATEX format) override;
  HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT Stop() override { return DS_OK; }
  HRESULT Unlock(LPVOID, DWORD, LPVOID, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Restore() override { return DS_OK; }

 private:
  ~PrimaryBuffer() = default;
  ULONG references_ = 1;
  DWORD level_;
  WAVEFORMATEX format_{};
};

}  // namespace mox_dsound
