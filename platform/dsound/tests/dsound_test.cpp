/*
 * Tests the DirectSound layer through its public calls. A fixture creates a device at priority
 * level before each test and releases it afterwards, and `make` builds a secondary buffer from
 * flags, a format and a byte count. The cases check which descriptions, control values and locks
 * are refused or accepted, and that duplicates share sample bytes but keep their own settings and
 * position. A last test reads alcGetCurrentContext directly to show that the OpenAL output stays
 * open until the last device object is released, whatever buffers remain.
 */
#include <AL/alc.h>
#include <dsound.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// SetCooperativeLevel refuses a null window (checked in BuffersNeedACooperativeLevel), so the
// tests pass this fixed non-null handle instead.
HWND fake_window() { return reinterpret_cast<HWND>(0x1234); }

// Derives block align and byte rate from channels and bits: pcm(1, 22050, 16) gives nBlockAlign 2
// and nAvgBytesPerSec 44100. The division truncates, so pcm(1, 22050, 12) gives a block align of
// 1.
WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
    // Buffers cannot be created before a cooperative level is set (CreateSoundBuffer returns
    // DSERR_UNINITIALIZED), and priority level is also what lets a primary buffer's SetFormat
    // succeed.
    ASSERT_EQ(ds_->SetCooperativeLevel(fake_window(), DSSCL_PRIORITY), DS_OK);
  }
  // Releasing the fixture's only device closes the OpenAL output, so the next test's SetUp opens a
  // fresh one.
  void TearDown() override { ds_->Release(); }

  // EXPECT_EQ is used because gtest's ASSERT macros only compile in functions returning void; a
  // failed creation therefore returns null to the test. `format` is taken by value so that
  // desc.lpwfxFormat points at a local copy that lives through the call.
  LPDIRECTSOUNDBUFFER make(DWORD flags, WAVEFORMATEX format, DWORD bytes) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER b = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    return b;
  }

  LPDIRECTSOUND8 ds_ = nullptr;
};

TEST_F(DirectSoundTest, RefusesBadDescriptions) {
  WAVEFORMATEX good = pcm(1, 22050, 16);
  WAVEFORMATEX adpcm = good;
  adpcm.wFormatTag = 2;
  WAVEFORMATEX odd_bits = pcm(1, 22050, 12);
  // Each case pairs one fault with the error it must give. Four are secondary buffers: no format,
  // a non-PCM tag, 12-bit samples and zero bytes. The fifth is a primary buffer with no format,
  // which is refused here because dwBufferBytes is 1000. PrimaryFormatNeedsPriorityLevel shows
  // that a primary description with zero bytes is accepted.
  struct Case {
    DWORD flags, bytes;
    WAVEFORMATEX* format;
    HRESULT expected;
  } cases[] = {
      {0, 1000, nullptr, DSERR_INVALIDPARAM},
      {0, 1000, &adpcm, DSERR_BADFORMAT},
      {0, 1000, &odd_bits, DSERR_BADFORMAT},
      {0, 0, &good, DSERR_INVALIDPARAM},
      {DSBCAPS_PRIMARYBUFFER, 1000, nullptr, DSERR_INVALIDPARAM},
  };
  for (const auto& c : cases) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = c.flags;
    desc.dwBufferBytes = c.bytes;
    desc.lpwfxFormat = c.format;
    // Preset to a non-null value, so the check below proves that a refused creation writes null
    // into the out pointer rather than leaving it untouched.
    LPDIRECTSOUNDBUFFER b = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
    EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &b, nullptr), c.expected);
    EXPECT_EQ(b, nullptr);
  }
}

TEST_F(DirectSoundTest, PrimaryFormatNeedsPriorityLevel) {
  DSBUFFERDESC desc{};
  desc.dwSize = 36;  // the size callers built for 32-bit pointers pass
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  LPDIRECTSOUNDBUFFER primary = nullptr;
  // A primary description with no format and no byte count is accepted.
  ASSERT_EQ(ds_->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  WAVEFORMATEX f = pcm(2, 22050, 16);
  EXPECT_EQ(primary->SetFormat(&f), DS_OK);
  primary->Release();

  // Lowering the level on the same device is allowed. The primary buffer keeps the level it was
  // created under (PrimaryBuffer stores it in its constructor), so a primary buffer made now has
  // its SetFormat refused.
  ASSERT_EQ(ds_->SetCooperativeLevel(fake_window(), DSSCL_NORMAL), DS_OK);
  ASSERT_EQ(ds_->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
  EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
  primary->Release();
}

TEST_F(DirectSoundTest, ControlsNeedTheirFlagsAndRanges) {
  LPDIRECTSOUNDBUFFER plain = make(0, pcm(1, 22050, 16), 4410);
  // Without the matching DSBCAPS_CTRL flag, each setter fails with DSERR_CONTROLUNAVAIL even when
  // its value is in range.
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
  plain->Release();

  LPDIRECTSOUNDBUFFER b = make(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY, pcm(1, 22050, 16), 4410);
  LONG v = 1;
  EXPECT_EQ(b->SetVolume(-2500), DS_OK);
  // Volume runs from 0 down to -10000 in hundredths of a decibel; 1 and -10001 are one step past
  // either end.
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
  ASSERT_EQ(b->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -2500);  // a refused volume keeps the old one
  // Pan runs from -10000 (full left) to 10000 (full right); 10001 is one step past the right end.
  EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(-10000), DS_OK);
  DWORD f = 0;
  // 50 Hz lies below the accepted range, while 44100 is accepted even though it is twice the
  // format's own rate.
  EXPECT_EQ(b->SetFrequency(50), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(44100), DS_OK);
  ASSERT_EQ(b->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 44100u);
  // DSBFREQUENCY_ORIGINAL is not stored as a value: it restores the format's rate, so GetFrequency
  // then reports 22050.
  EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(b->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 22050u);
  b->Release();
}

TEST_F(DirectSoundTest, NewBuffersHoldSilenceAndLockWraps) {
  // 8-bit PCM is unsigned with its midpoint at 128, so a new 100-byte buffer must hold 128 in
  // every byte, not 0.
  LPDIRECTSOUNDBUFFER b8 = make(0, pcm(1, 8000, 8), 100);
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  ASSERT_EQ(b8->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  ASSERT_EQ(n1, 100u);
  for (DWORD i = 0; i < n1; ++i) ASSERT_EQ(static_cast<unsigned char*>(p1)[i], 128) << i;
  b8->Unlock(p1, n1, nullptr, 0);
  // Locking 20 bytes from offset 90 in a 100-byte buffer wraps: the first part holds the last 10
  // bytes, and the second holds 10 bytes from the start. That puts p1 90 bytes after p2.
  ASSERT_EQ(b8->Lock(90, 20, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 10u);
  EXPECT_EQ(n2, 10u);
  EXPECT_EQ(static_cast<char*>(p1) - static_cast<char*>(p2), 90);
  b8->Unlock(p1, n1, p2, n2);
  // An offset equal to the size, or a length larger than it, is refused rather than wrapped.
  EXPECT_EQ(b8->Lock(100, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b8->Lock(0, 101, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  b8->Release();
}

TEST_F(DirectSoundTest, DuplicatesShareSamplesButNotSettings) {
  const DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY;
  LPDIRECTSOUNDBUFFER a = make(flags, pcm(1, 22050, 16), 22050 * 2);
  LPDIRECTSOUNDBUFFER b = nullptr;
  ASSERT_EQ(ds_->DuplicateSoundBuffer(a, &b), DS_OK);
  void* p = nullptr;
  DWORD n = 0;
  // Bytes written and unlocked through `a` are read back through `b`, because both buffers hold
  // the same SampleData.
  ASSERT_EQ(a->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DS_OK);
  std::memcpy(p, "\x11\x22\x33\x44", 4);
  a->Unlock(p, n, nullptr, 0);
  ASSERT_EQ(b->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(std::memcmp(p, "\x11\x22\x33\x44", 4), 0);
  b->Unlock(p, n, nullptr, 0);

  // Settings belong to each buffer: `b` keeps the default volume 0, and `a` keeps the format's
  // rate after `b` changes its frequency.
  EXPECT_EQ(a->SetVolume(-3000), DS_OK);
  EXPECT_EQ(b->SetFrequency(11025), DS_OK);
  LONG va = 0, vb = 0;
  DWORD fa = 0;
  a->GetVolume(&va);
  b->GetVolume(&vb);
  a->GetFrequency(&fa);
  EXPECT_EQ(va, -3000);
  EXPECT_EQ(vb, 0);
  EXPECT_EQ(fa, 22050u);

  // Each plays on its own; the position of one is not the other's.
  ASSERT_EQ(a->SetCurrentPosition(1000), DS_OK);
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD sa = 0, sb = 0, pos = 0;
  a->GetStatus(&sa);
  b->GetStatus(&sb);
  EXPECT_EQ(sa, 0u);
  EXPECT_EQ(sb, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  a->GetCurrentPosition(&pos, nullptr);
  EXPECT_EQ(pos, 1000u);
  b->Stop();
  b->GetStatus(&sb);
  EXPECT_EQ(sb, 0u);
  a->Release();  // the duplicate outlives its original
  // The duplicate still plays once the original is released, because it holds its own reference to
  // the shared samples.
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  b->Stop();
  b->Release();
}

// Buffers kept past their device's release (as objects left to the end of a
// program keep theirs) do not keep the device open: it closes with the last
// device object, and the buffers that are left play nothing and still
// release cleanly. A device made afterwards plays again.
TEST(DirectSound, TheLastDeviceReleaseClosesTheOutputWhateverBuffersAreLeft) {
  auto make_device = [] {
    LPDIRECTSOUND8 ds = nullptr;
    EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    if (ds) ds->SetCooperativeLevel(fake_window(), DSSCL_PRIORITY);
    return ds;
  };
  auto make_buffer = [](LPDIRECTSOUND8 ds) {
    WAVEFORMATEX f = pcm(1, 22050, 16);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
    desc.dwBufferBytes = 22050;
    desc.lpwfxFormat = &f;
    LPDIRECTSOUNDBUFFER b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    return b;
  };
  // Both devices share one OpenAL output, which stays open until the second device is released.
  LPDIRECTSOUND8 first = make_device();
  LPDIRECTSOUND8 second = make_device();
  ASSERT_TRUE(first && second);
  LPDIRECTSOUNDBUFFER kept = make_buffer(first);
  LPDIRECTSOUNDBUFFER copy = nullptr;
  ASSERT_EQ(first->DuplicateSoundBuffer(kept, &copy), DS_OK);
  ASSERT_EQ(kept->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  first->Release();
  EXPECT_NE(alcGetCurrentContext(), nullptr);  // the second device still holds the output
  DWORD status = 0;
  kept->GetStatus(&status);
  EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));

  second->Release();
  // Once the last device is gone there is no current context. The still-looping buffer then
  // reports status 0, since its source went with the device.
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
  kept->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  // Play fails with DSERR_NODRIVER, but the setters below still return DS_OK, because a buffer
  // without a device keeps its settings.
  EXPECT_EQ(kept->Play(0, 0, 0), DSERR_NODRIVER);
  EXPECT_EQ(kept->SetVolume(-1000), DS_OK);  // settings are kept, nothing is heard
  EXPECT_EQ(kept->SetPan(DSBPAN_LEFT), DS_OK);
  EXPECT_EQ(kept->SetFrequency(11025), DS_OK);
  EXPECT_EQ(kept->Stop(), DS_OK);
  // The release returns 0 because the duplicate held the last reference; a buffer can be released
  // after its device is gone.
  EXPECT_EQ(copy->Release(), 0u);

  LPDIRECTSOUND8 again = make_device();
  ASSERT_NE(again, nullptr);
  LPDIRECTSOUNDBUFFER fresh = make_buffer(again);
  EXPECT_EQ(fresh->Play(0, 0, 0), DS_OK);
  LPDIRECTSOUNDBUFFER no_copy = nullptr;
  EXPECT_EQ(again->DuplicateSoundBuffer(kept, &no_copy), DSERR_INVALIDCALL);  // its device is gone
  EXPECT_EQ(no_copy, nullptr);
  // A new device does not revive a buffer whose device closed; it keeps answering DSERR_NODRIVER.
  EXPECT_EQ(kept->Play(0, 0, 0), DSERR_NODRIVER);
  EXPECT_EQ(kept->Release(), 0u);
  fresh->Release();
  again->Release();
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST(DirectSound, BuffersNeedACooperativeLevel) {
  LPDIRECTSOUND8 ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  // The null window is refused, so no level is set and the creation below fails with
  // DSERR_UNINITIALIZED.
  EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
  WAVEFORMATEX f = pcm(1, 22050, 16);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwBufferBytes = 100;
  desc.lpwfxFormat = &f;
  LPDIRECTSOUNDBUFFER b = nullptr;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DSERR_UNINITIALIZED);
  ds->Release();
}

}  // namespace
