// What the buffers play reaches the output: OpenAL Soft's wave writer records
// the mix into a file, which the tests read back.
#include <dsound.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "wave_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::temp_directory_path() / ("mox_dsound_out_" + std::to_string(::getpid()));
const fs::path kOut = kDir / "out.wav";

struct Mix {
  double left = 0, right = 0;  // energy per channel
  size_t first = 0, last = 0;  // first and last audible frame
};

// Reads the recorded 16-bit stereo mix.
Mix read_mix() {
  std::ifstream in(kOut, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Mix m;
  // Walk to the data chunk; the writer's format chunk is of the extensible kind.
  size_t start = 12, end = 0;
  while (start + 8 <= bytes.size()) {
    uint32_t size = uint8_t(bytes[start + 4]) | uint8_t(bytes[start + 5]) << 8 | uint8_t(bytes[start + 6]) << 16 |
                    uint32_t(uint8_t(bytes[start + 7])) << 24;
    if (std::string(&bytes[start], 4) == "data") {
      start += 8;
      end = std::min(bytes.size(), start + size);
      break;
    }
    start += 8 + size;
  }
  bool any = false;
  for (size_t i = start, frame = 0; i + 4 <= end; i += 4, ++frame) {
    int16_t l = static_cast<int16_t>(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    int16_t r = static_cast<int16_t>(uint8_t(bytes[i + 2]) | uint8_t(bytes[i + 3]) << 8);
    m.left += double(l) * l;
    m.right += double(r) * r;
    if (std::abs(l) > 300 || std::abs(r) > 300) {
      if (!any) m.first = frame;
      m.last = frame;
      any = true;
    }
  }
  return m;
}

struct Settings {
  LONG volume = 0;
  LONG pan = 0;
  DWORD frequency = 0;  // the sound's own
};

// Plays a 0.25 s tone once through a fresh device and returns what was heard.
Mix play_tone(const Settings& s) {
  const DWORD rate = 22050;
  WaveSpec spec;
  spec.samples = tone16(441, 0.25, rate);
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 1;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = 16;
  f.nBlockAlign = 2;
  f.nAvgBytesPerSec = rate * 2;

  LPDIRECTSOUND8 ds = nullptr;
  EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  if (!ds) return {};
  ds->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY);
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
  desc.dwBufferBytes = static_cast<DWORD>(spec.samples.size());
  desc.lpwfxFormat = &f;
  LPDIRECTSOUNDBUFFER b = nullptr;
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
  void* p = nullptr;
  DWORD n = 0;
  b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  std::memcpy(p, spec.samples.data(), n);
  b->Unlock(p, n, nullptr, 0);
  b->SetVolume(s.volume);
  b->SetPan(s.pan);
  if (s.frequency) b->SetFrequency(s.frequency);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
  // The mixer plays in real time: a quarter of a second, and a guard far
  // above it for a machine that gives its thread little time.
  DWORD status = DSBSTATUS_PLAYING;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((status & DSBSTATUS_PLAYING) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    b->GetStatus(&status);
  }
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // let the writer catch up
  b->Release();
  ds->Release();  // the last release closes the device and the file
  return read_mix();
}

class DirectSoundOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::create_directories(kDir);
    fs::path conf = kDir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                        << "[wave]\nfile=" << kOut.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    unsetenv("ALSOFT_DRIVERS");
  }
  static void TearDownTestSuite() { fs::remove_all(kDir); }
};

TEST_F(DirectSoundOutput, VolumePanAndFrequencyReachTheOutput) {
  Mix full = play_tone({});
  ASSERT_GT(full.left, 0);
  EXPECT_NEAR(full.left / full.right, 1.0, 0.05);  // centred

  // -20 dB is a tenth of the amplitude, a hundredth of the energy.
  Mix quiet = play_tone({-2000, 0, 0});
  EXPECT_NEAR((quiet.left + quiet.right) / (full.left + full.right), 0.01, 0.004);

  Mix left = play_tone({0, DSBPAN_LEFT, 0});
  Mix right = play_tone({0, DSBPAN_RIGHT, 0});
  EXPECT_GT(left.left, 20 * left.right);
  EXPECT_GT(right.right, 20 * right.left);

  // Twice the frequency plays the same samples in half the time.
  Mix fast = play_tone({0, 0, 44100});
  double full_span = double(full.last - full.first), fast_span = double(fast.last - fast.first);
  EXPECT_NEAR(fast_span / full_span, 0.5, 0.05);
}

}  // namespace
