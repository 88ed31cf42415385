/*
 * Implements DirectSound buffers over OpenAL. A secondary buffer owns one OpenAL source and one
 * OpenAL buffer, and shares its samples (SampleData) with its duplicates. Lock hands out pointers
 * straight into the samples and Unlock raises the shared version; Play re-uploads the samples only
 * when that version differs from the one last uploaded. Volume, pan and frequency map to the
 * source's gain, position and pitch. When the shared device closes, a buffer loses its OpenAL
 * objects and Play then returns DSERR_NODRIVER; a primary buffer only records a format and reports
 * itself as playing.
 */
#include "sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "common/large_block.h"
#include "openal_device.h"

namespace mox_dsound {

// Block alignment must equal channels times bytes per sample, so 16-bit stereo needs 4.
// nAvgBytesPerSec is not checked.
bool valid_pcm_format(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

namespace {

// Any format that passes valid_pcm_format maps to one of these four formats.
ALenum al_format(const WAVEFORMATEX& f) {
  if (f.nChannels == 1) return f.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return f.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Hundredths of a decibel to a linear factor.
float gain_of(LONG hundredths_db) { return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0)); }

}  // namespace

// The block starts zeroed, so only the 8-bit silence value 128 needs a fill. If the SampleData
// allocation fails, the bytes are freed here.
std::shared_ptr<SampleData> SampleData::make(size_t size, unsigned char silence) {
  auto* bytes = static_cast<unsigned char*>(large_block_calloc(size));
  if (!bytes) return nullptr;
  if (silence) std::memset(bytes, silence, size);
  std::shared_ptr<SampleData> made(new (std::nothrow) SampleData(bytes, size));
  if (!made) std::free(bytes);
  return made;
}

// Refuses when no device is open. The buffer is enlisted before the OpenAL names are generated, so
// a failure can go through Release, whose destructor delists it. The first alGetError clears any
// stale error.
SecondaryBuffer* SecondaryBuffer::create(DWORD flags, const WAVEFORMATEX& format, std::shared_ptr<SampleData> data) {
  if (!openal_open()) return nullptr;
  auto* b = new (std::nothrow) SecondaryBuffer(flags, format, std::move(data));
  if (!b) return nullptr;
  enlist_buffer(b);
  alGetError();
  alGenSources(1, &b->source_);
  alGenBuffers(1, &b->al_buffer_);
  if (alGetError() != AL_NO_ERROR) {
    b->Release();
    return nullptr;
  }
  // Heard as set, in the listener's own frame: pan moves it left or right.
  alSourcei(b->source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(b->source_, AL_ROLLOFF_FACTOR, 0.0f);
  // Places the source according to the stored pan.
  b->apply_pan();
  return b;
}

// The frequency starts at the format's own sample rate.
SecondaryBuffer::SecondaryBuffer(DWORD flags, const WAVEFORMATEX& format, std::shared_ptr<SampleData> data)
    : flags_(flags), format_(format), data_(std::move(data)), frequency_(format.nSamplesPerSec) {}

// Delisting in the destructor keeps a later device close from reaching this object.
SecondaryBuffer::~SecondaryBuffer() {
  lose_openal();
  delist_buffer(this);
}

// Can be called more than once: the names are zeroed and checked. The source is stopped and
// detached from its buffer before deletion.
void SecondaryBuffer::lose_openal() {
  if (source_) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
  }
  if (al_buffer_) alDeleteBuffers(1, &al_buffer_);
  source_ = 0;
  al_buffer_ = 0;
}

// Created through create, so the copy is enlisted and gets its own source. The data_ pointer is
// shared, so both buffers play and edit the same bytes. A control is copied only when the flags
// allow it, because the setters refuse otherwise; the play position is not copied.
SecondaryBuffer* SecondaryBuffer::duplicate() {
  SecondaryBuffer* d = create(flags_, format_, data_);
  if (!d) return nullptr;
  // The copy shares the samples; volume, pan, frequency and position are its own.
  if (flags_ & DSBCAPS_CTRLVOLUME) d->SetVolume(volume_);
  if (flags_ & DSBCAPS_CTRLPAN) d->SetPan(pan_);
  if (flags_ & DSBCAPS_CTRLFREQUENCY) d->SetFrequency(frequency_);
  return d;
}

ULONG SecondaryBuffer::AddRef() { return ++references_; }

ULONG SecondaryBuffer::Release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// With no source, the state is AL_INITIAL, so a buffer whose device is gone reads as stopped.
ALint SecondaryBuffer::source_state() const {
  ALint state = AL_INITIAL;
  if (source_) alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state;
}

// The source is stopped and detached before alBufferData refills the buffer. The byte offset and
// the playing or paused state are then restored, so a source playing at byte 4000 resumes at 4000.
// On an error, uploaded_version_ stays old, so the next Play tries again.
bool SecondaryBuffer::upload_if_changed() {
  if (uploaded_version_ == data_->version) return true;
  ALint state = source_state();
  ALint offset = 0;
  if (state == AL_PLAYING || state == AL_PAUSED) alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alGetError();
  alBufferData(al_buffer_, al_format(format_), data_->data(), static_cast<ALsizei>(data_->size()),
               static_cast<ALsizei>(format_.nSamplesPerSec));
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(al_buffer_));
  if (alGetError() != AL_NO_ERROR) return false;
  uploaded_version_ = data_->version;
  if (state == AL_PLAYING || state == AL_PAUSED) {
    alSourcei(source_, AL_BYTE_OFFSET, offset);
    if (state == AL_PLAYING) alSourcePlay(source_);
    else alSourcePause(source_);
  }
  return true;
}

// Both cursors are the same byte. A stopped source reports the position last set by
// SetCurrentPosition.
HRESULT SecondaryBuffer::GetCurrentPosition(LPDWORD play_cursor, LPDWORD write_cursor) {
  DWORD pos = position_;
  ALint state = source_state();
  if (state == AL_PLAYING || state == AL_PAUSED) {
    ALint offset = 0;
    alGetSourcei(source_, AL_BYTE_OFFSET, &offset);
    pos = static_cast<DWORD>(offset);
  }
  if (play_cursor) *play_cursor = pos;
  if (write_cursor) *write_cursor = pos;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetFrequency(LPDWORD frequency) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (!frequency) return DSERR_INVALIDPARAM;
  *frequency = frequency_;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetPan(LPLONG pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (!pan) return DSERR_INVALIDPARAM;
  *pan = pan_;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetVolume(LPLONG volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = volume_;
  return DS_OK;
}

HRESULT SecondaryBuffer::GetStatus(LPDWORD status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  // A paused source reports status 0, just like a stopped one.
  if (source_state() == AL_PLAYING) *status = DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

// A range past the end wraps: with size 1000, offset 900 and bytes 300, the first part is 100
// bytes at 900 and the second is 200 bytes at the start.
HRESULT SecondaryBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2,
                              LPDWORD bytes2, DWORD flags) {
  const DWORD size = static_cast<DWORD>(data_->size());
  if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
  if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
  if (flags & DSBLOCK_ENTIREBUFFER) {
    offset = 0;
    bytes = size;
  }
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  unsigned char* base = data_->data();
  DWORD first = std::min(bytes, size - offset);
  *audio1 = base + offset;
  *bytes1 = first;
  if (audio2) *audio2 = first < bytes ? base : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  // Even when this fails, *audio1 and *bytes1 have already been written.
  if (first < bytes && (!audio2 || !bytes2)) return DSERR_INVALIDPARAM;
  return DS_OK;
}

HRESULT SecondaryBuffer::Unlock(LPVOID, DWORD, LPVOID, DWORD) {
  // The pointers are ignored. Any Unlock marks the samples changed for every buffer that shares
  // them.
  ++data_->version;
  return DS_OK;
}

// Each call sets looping anew. A playing source keeps going, a paused one resumes from its offset,
// and otherwise the source rewinds and starts at position_.
HRESULT SecondaryBuffer::Play(DWORD reserved, DWORD, DWORD flags) {
  if (reserved != 0) return DSERR_INVALIDPARAM;
  if (!source_) return DSERR_NODRIVER;
  if (!upload_if_changed()) return DSERR_GENERIC;
  looping_ = (flags & DSBPLAY_LOOPING) != 0;
  alSourcei(source_, AL_LOOPING, looping_ ? AL_TRUE : AL_FALSE);
  ALint state = source_state();
  if (state == AL_PLAYING) return DS_OK;  // playing on, with the new looping flag
  if (state != AL_PAUSED) {
    alSourceRewind(source_);
    alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(position_));
  }
  alSourcePlay(source_);
  return DS_OK;
}

HRESULT SecondaryBuffer::SetCurrentPosition(DWORD position) {
  if (position >= data_->size()) return DSERR_INVALIDPARAM;
  // The position is rounded down to a whole frame: with 16-bit stereo, 1003 becomes 1000.
  position -= position % format_.nBlockAlign;
  position_ = position;
  ALint state = source_state();
  if (state == AL_PLAYING || state == AL_PAUSED) alSourcei(source_, AL_BYTE_OFFSET, static_cast<ALint>(position));
  return DS_OK;
}

// A secondary buffer's format cannot be changed after creation.
HRESULT SecondaryBuffer::SetFormat(LPCWAVEFORMATEX) { return DSERR_INVALIDCALL; }

HRESULT SecondaryBuffer::SetVolume(LONG volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  volume_ = volume;
  // DSBVOLUME_MIN maps to silence. Otherwise gain is 10^(volume / 2000), so -600 gives about
  // 0.501.
  if (source_) alSourcef(source_, AL_GAIN, volume == DSBVOLUME_MIN ? 0.0f : gain_of(volume));
  return DS_OK;
}

void SecondaryBuffer::apply_pan() {
  // Pan attenuates the far side; place the source on an arc in front of the
  // listener, far right (x = 1) for DSBPAN_RIGHT.
  if (!source_) return;
  // x = pan / DSBPAN_RIGHT lies in [-1, 1], and z keeps the source at unit distance: pan 5000
  // gives x 0.5 and z about -0.866.
  float x = static_cast<float>(pan_) / DSBPAN_RIGHT;
  alSource3f(source_, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
}

HRESULT SecondaryBuffer::SetPan(LONG pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  pan_ = pan;
  apply_pan();
  return DS_OK;
}

HRESULT SecondaryBuffer::SetFrequency(DWORD frequency) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // Pitch is the ratio of the frequency to the format's rate, so 44100 on a 22050 Hz buffer plays
  // at pitch 2.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = format_.nSamplesPerSec;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  frequency_ = frequency;
  if (source_) alSourcef(source_, AL_PITCH, static_cast<float>(frequency) / static_cast<float>(format_.nSamplesPerSec));
  return DS_OK;
}

HRESULT SecondaryBuffer::Stop() {
  // Stop keeps the play position: the next Play continues from it.
  if (source_state() == AL_PLAYING) alSourcePause(source_);
  return DS_OK;
}

HRESULT SecondaryBuffer::Restore() { return DS_OK; }  // buffers here are never lost

ULONG PrimaryBuffer::Release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// Always reports that it is playing and looping.
HRESULT PrimaryBuffer::GetStatus(LPDWORD status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
  return DS_OK;
}

HRESULT PrimaryBuffer::SetFormat(LPCWAVEFORMATEX format) {
  if (!format) return DSERR_INVALIDPARAM;
  // Uses the level that was in force when this primary buffer was created.
  if (level_ < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  if (!valid_pcm_format(*format)) return DSERR_BADFORMAT;
  format_ = *format;  // OpenAL mixes at the device's own rate; the format is kept for its callers
  return DS_OK;
}

}  // namespace mox_dsound
