#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "common/tests/kept_lines.h"
#include "common/tests/temp_tree.h"
#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/sound/core_sheet.h"
#include "core/sound/core_sound.h"
#include "packs/tests/rar4_writer.h"
#include "wave_fixture.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> printed;

constexpr auto& record = keep_line<printed>;

bool printed_line(const std::string& text) {
  for (const auto& l : printed)
    if (l == text) return true;
  return false;
}

int open_descriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

std::vector<uint8_t> wave16(std::vector<uint8_t> samples) {
  WaveSpec spec;
  spec.samples = std::move(samples);
  return make_wave(spec);
}

// A small game tree with a few sounds, entered as the working directory.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_sound");
    dir_ = tree_.root();
    fs::create_directories(dir_ / "Sounds");
    fs::create_directories(dir_ / "base");
    write_file((dir_ / "null.wav").string(), wave16({0, 0, 0, 0}));
    write_file((dir_ / "Sounds" / "Click.wav").string(), wave16({1, 2, 3, 4, 5, 6, 7, 8}));
    WaveSpec eight;
    eight.bits = 8;
    eight.samples = {200, 100};
    write_file((dir_ / "Sounds" / "eight.wav").string(), make_wave(eight));
    WaveSpec adpcm;
    adpcm.format_tag = 2;
    adpcm.samples = {1, 2, 3, 4};
    write_file((dir_ / "Sounds" / "adpcm.wav").string(), make_wave(adpcm));
    write_file((dir_ / "Sounds" / "broken.wav").string(), {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'A'});
    printed.clear();
    core_output = record;
    core_init_packs();  // sounds are found on disk or in packs
    snd_init();
    // No engine window here: the device gets a stand-in window handle.
    core_sound_manager->device()->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY);
  }
  void TearDown() override {
    snd_sheet_destroy();
    snd_done();
    core_done_packs();
    tree_.leave();
  }

  snd_sound* make_sound(snd_sheet_entry* e, DWORD flags, DWORD count = 1) {
    snd_sound* s = nullptr;
    EXPECT_EQ(core_sound_manager->createFromMemory(&s, e->data, static_cast<ULONG>(e->size), e->wave.format(), flags,
                                                   DS3DALG_DEFAULT, count),
              DS_OK);
    return s;
  }

  static std::vector<uint8_t> buffer_bytes(snd_sound* s) {
    void* p = nullptr;
    DWORD n = 0;
    LPDIRECTSOUNDBUFFER b = s->getBuffer(0);
    if (!b || FAILED(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) return {};
    std::vector<uint8_t> out(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    b->Unlock(p, n, nullptr, 0);
    return out;
  }

  temp_tree tree_;
  fs::path dir_;
};

TEST(SoundVolume, FlatAndPositionalVolumes) {
  struct Case {
    float volume;
    float distance;
    int flat, positional;
  } cases[] = {
      {1.0f, 0, 0, 0},          {0.5f, 0, -5000, -5000},   {0.0f, 0, -10000, -10000},
      {1.0f, 104, 0, -5000},    {1.0f, 300, 0, -10000},    {1.0f, 4, 0, 0},
      {1.0f, 204, 0, -10000},   {0.5f, 54, -5000, -6250},
      // Effects volumes outside 0 to 1 are taken as their nearest end.
      {-0.1f, 0, -10000, -10000}, {1.5f, 0, 0, 0},         {1.5f, 104, 0, -5000},
      {NAN, 0, -10000, -10000},   {INFINITY, 0, 0, 0},     {-INFINITY, 0, -10000, -10000},
      // A point that is nowhere is not heard.
      {1.0f, NAN, 0, -10000},     {1.0f, INFINITY, 0, -10000}, {1.0f, -INFINITY, 0, -10000},
  };
  core_camera.position = Vector3(1, 2, 3);
  core_camera.eye_offset = Vector3(0, 1, 0);
  for (const auto& c : cases) {
    core_sound_settings.volume = c.volume;
    EXPECT_EQ(snd_volume_flat(), c.flat) << c.volume;
    EXPECT_EQ(snd_volume_3d(Vector3(1 + c.distance, 3, 3)), c.positional) << c.volume << " " << c.distance;
  }
  core_sound_settings.volume = 1.0f;
}

TEST_F(SoundTest, StartPrintsItsSteps) {
  EXPECT_TRUE(printed_line("^8SND: ^2This sound system powered by DirectSound."));
  EXPECT_TRUE(printed_line("^8SND: done..."));
  ASSERT_NE(core_sound_manager, nullptr);
  EXPECT_NE(core_sound_manager->device(), nullptr);
}

TEST_F(SoundTest, SheetFindsCachesAndFallsBack) {
  EXPECT_EQ(snd_sheet_get("sounds\\click.wav"), -1);  // no sheet yet
  snd_sheet_create(3);
  EXPECT_EQ(snd_sheet_add("sounds\\click.wav"), 0);
  EXPECT_TRUE(printed_line("^8SND: sound loaded: sounds\\click.wav"));
  EXPECT_EQ(snd_sheet_get("SOUNDS\\CLICK.WAV"), 0);

  // A sound added again is not read again.
  printed.clear();
  EXPECT_EQ(snd_sheet_add("Sounds\\Click.wav"), 0);
  EXPECT_TRUE(printed.empty());

  // A missing sound added gets the one "null.wav" entry every sound that
  // cannot be loaded shares, also when fetched or asked for by its name; its
  // error line is printed once.
  EXPECT_EQ(snd_sheet_add("sounds\\missing.wav"), 1);
  EXPECT_EQ(snd_sheet_add("sounds\\missing.wav"), 1);
  snd_sheet_entry* missing = snd_sheet_fetch("sounds\\missing.wav");
  EXPECT_EQ(missing, snd_sheet_fetch("Sounds\\Missing.wav"));
  EXPECT_EQ(missing->size, static_cast<int32_t>(wave16({0, 0, 0, 0}).size()));
  EXPECT_EQ(missing->name, "null.wav");
  EXPECT_EQ(printed, std::vector<std::string>{"^8SND: ^1Error: sounds\\missing.wav cannot be loaded.^7"});
  EXPECT_EQ(snd_sheet_get("sounds\\missing.wav"), 1);
  EXPECT_EQ(snd_sheet_add("sounds\\other_missing.wav"), 1);
  EXPECT_EQ(snd_sheet_fetch("sounds\\third_missing.wav"), missing);

  EXPECT_EQ(snd_sheet_add("sounds\\eight.wav"), 2);
  EXPECT_EQ(snd_sheet_add("sounds\\Click.wav"), 0);  // full, but the sound is there
  EXPECT_EQ(snd_sheet_add("sounds\\missing.wav"), 1);  // full, but its stand-in is there
  EXPECT_EQ(snd_sheet_add("sounds\\adpcm.wav"), -1);  // full
}

// A list of more missing names than the sheet has entries takes one entry
// for them all, and every name gets it; the sounds after them still load.
TEST_F(SoundTest, MissingNamesShareOneEntry) {
  snd_sheet_create(4);
  for (int i = 0; i < 600; ++i) {
    const std::string name = "sounds\\gone" + std::to_string(i % 300) + ".wav";
    ASSERT_EQ(snd_sheet_add(name.c_str()), 0) << name;
  }
  EXPECT_EQ(snd_sheet_add("sounds\\click.wav"), 1);
  EXPECT_EQ(snd_sheet_add("sounds\\eight.wav"), 2);
  EXPECT_EQ(snd_sheet_add("null.wav"), 0);  // the stand-in is that file
  EXPECT_EQ(snd_sheet_get("sounds\\gone299.wav"), 0);
  EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                          [](const std::string& l) { return l.find("cannot be loaded") != std::string::npos; }),
            300);
}

// Two long paths that share their first 80 characters are two sounds.
TEST_F(SoundTest, LongNamesNeverFindEachOthersSound) {
  const std::string folder = "sounds\\" + std::string(80, 'x');
  fs::create_directories(dir_ / "sounds" / std::string(80, 'x'));
  write_file((dir_ / "sounds" / std::string(80, 'x') / "a.wav").string(), wave16({1, 1, 1, 1}));
  write_file((dir_ / "sounds" / std::string(80, 'x') / "b.wav").string(), wave16({2, 2, 2, 2}));
  snd_sheet_create(4);
  const std::string a = folder + "\\a.wav", b = folder + "\\b.wav";
  snd_sheet_entry* first = snd_sheet_fetch(a.c_str());
  snd_sheet_entry* second = snd_sheet_fetch(b.c_str());
  EXPECT_NE(first, second);
  EXPECT_EQ(snd_sheet_get(a.c_str()), 0);
  EXPECT_EQ(snd_sheet_get(b.c_str()), 1);
  EXPECT_TRUE(printed_line("^8SND: sound loaded: " + b));
  snd_sound* s = make_sound(second, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(buffer_bytes(s), (std::vector<uint8_t>{2, 2, 2, 2}));
  delete s;
}

TEST_F(SoundTest, SoundsWithoutANameAreRefused) {
  snd_sheet_create(2);
  EXPECT_EQ(snd_sheet_add(""), -1);
  EXPECT_EQ(snd_sheet_add(nullptr), -1);
  EXPECT_EQ(snd_sheet_add("sounds\\click.wav"), 0);  // the entry stayed free
}

TEST_F(SoundTest, FullSheetEndsTheProgramOnFetch) {
  snd_sheet_create(1);
  snd_sheet_add("sounds\\click.wav");
  EXPECT_EXIT(snd_sheet_fetch("sounds\\other.wav"), ::testing::ExitedWithCode(kExitStopped),
              "Sound load error!\nSound: sounds\\\\other.wav");
}

TEST_F(SoundTest, SheetKeepsNoFilesOpen) {
  const int before = open_descriptors();
  snd_sheet_create(8);
  for (const char* name : {"sounds\\click.wav", "sounds\\eight.wav", "sounds\\a.wav", "sounds\\b.wav"})
    snd_sheet_add(name);
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(SoundTest, OnlyTheDataChunkReachesTheBuffer) {
  snd_sheet_create(4);
  snd_sound* s = make_sound(snd_sheet_fetch("sounds\\click.wav"), DSBCAPS_CTRLVOLUME);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(buffer_bytes(s), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  delete s;
}

TEST_F(SoundTest, ShortDataIsPaddedWithTheFormatsSilence) {
  snd_sheet_create(4);
  WAVEFORMATEX eight = *snd_sheet_fetch("sounds\\eight.wav")->wave.format();
  WAVEFORMATEX sixteen = *snd_sheet_fetch("sounds\\click.wav")->wave.format();
  struct Case {
    WAVEFORMATEX* format;
    bool repeat;
    std::vector<uint8_t> expected;
  } cases[] = {
      {&eight, false, {200, 100, 128, 128, 128, 128}},
      {&sixteen, false, {200, 100, 0, 0, 0, 0}},
      {&eight, true, {200, 100, 200, 100, 200, 100}},
  };
  for (auto& c : cases) {
    BYTE samples[2] = {200, 100};
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwBufferBytes = 6;
    desc.lpwfxFormat = c.format;
    LPDIRECTSOUNDBUFFER b = nullptr;
    ASSERT_EQ(core_sound_manager->device()->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    auto* wave = new snd_wave_file;
    wave->openFromMemory(samples, 2, c.format, SND_WAVE_READ);
    snd_sound s(&b, 6, 1, wave, 0);
    ASSERT_EQ(s.fill(b, c.repeat ? TRUE : FALSE), S_OK);
    EXPECT_EQ(buffer_bytes(&s), c.expected);
  }
}

// Fewer samples than the smallest buffer (none at all included) make a
// buffer of that size, padded with the format's silence; part of a sample
// frame is left out.
TEST_F(SoundTest, TinyDataMakesTheSmallestBuffer) {
  snd_sheet_create(4);
  WAVEFORMATEX mono16 = *snd_sheet_fetch("sounds\\click.wav")->wave.format();
  WAVEFORMATEX mono8 = *snd_sheet_fetch("sounds\\eight.wav")->wave.format();
  WAVEFORMATEX stereo16 = mono16;
  stereo16.nChannels = 2;
  stereo16.nBlockAlign = 4;
  stereo16.nAvgBytesPerSec = stereo16.nSamplesPerSec * 4;
  struct Case {
    WAVEFORMATEX* format;
    std::vector<BYTE> samples;
    std::vector<uint8_t> buffer;
  } cases[] = {
      {&mono16, {}, {0, 0, 0, 0}},
      {&mono16, {7, 9}, {7, 9, 0, 0}},
      {&mono8, {}, {128, 128, 128, 128}},
      {&mono8, {5, 6, 7}, {5, 6, 7, 128}},
      {&stereo16, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
  };
  for (auto& c : cases) {
    BYTE block[8] = {};
    std::copy(c.samples.begin(), c.samples.end(), block);
    snd_sound* s = nullptr;
    ASSERT_EQ(core_sound_manager->createFromMemory(&s, block, static_cast<ULONG>(c.samples.size()), c.format, 0,
                                                   DS3DALG_DEFAULT, 1),
              DS_OK);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(buffer_bytes(s), c.buffer);
    delete s;
  }
  snd_sound* none = nullptr;
  EXPECT_EQ(core_sound_manager->createFromMemory(&none, nullptr, 0, &mono16, 0, DS3DALG_DEFAULT, 1),
            DSERR_INVALIDPARAM);
}

// A chunk of `size` bytes of `fill` (and its pad byte when the size is odd).
std::vector<uint8_t> chunk(const char* id, uint32_t size, uint8_t fill) {
  std::vector<uint8_t> c(id, id + 4);
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(size >> (8 * i)));
  c.insert(c.end(), size + (size & 1), fill);
  return c;
}

// The file with `extra` put in at `at`, its RIFF size grown to match.
std::vector<uint8_t> with_chunk(std::vector<uint8_t> file, size_t at, const std::vector<uint8_t>& extra) {
  file.insert(file.begin() + static_cast<long>(at), extra.begin(), extra.end());
  const uint32_t riff = static_cast<uint32_t>(file.size() - 8);
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  return file;
}

// The sheet keeps each file whole and its format; a sound made over the
// entry gets the samples of the data chunk, wherever the chunk lies. A file
// whose header cannot be read plays "null.wav" and says so, once.
TEST_F(SoundTest, EachFileShapeGivesItsOwnSamples) {
  WaveSpec stereo8;
  stereo8.bits = 8;
  stereo8.channels = 2;
  stereo8.samples = {10, 20, 30, 40, 50, 60};
  WaveSpec listed;
  listed.samples = {1, 2, 3, 4, 5, 6};
  listed.extra_chunk = {'I', 'N', 'F', 'O', 'x'};  // odd: a pad byte follows
  WaveSpec odd;
  odd.bits = 8;
  odd.samples = {9, 8, 7};
  const std::vector<uint8_t> plain = wave16({1, 2, 3, 4, 5, 6, 7, 8});
  // "RIFF" size "WAVE" "fmt " 16 bytes: the data chunk starts at 36.
  const std::vector<uint8_t> data_first = [&] {
    std::vector<uint8_t> f(plain.begin(), plain.begin() + 12);
    f.insert(f.end(), plain.begin() + 36, plain.end());
    f.insert(f.end(), plain.begin() + 12, plain.begin() + 36);
    return f;
  }();
  std::vector<uint8_t> data_too_long = plain;
  data_too_long[40] = 200;  // says 200 bytes where 8 follow
  const std::vector<uint8_t> cut_format(plain.begin(), plain.begin() + 30);
  const std::vector<uint8_t> no_data(plain.begin(), plain.begin() + 36);
  const std::vector<uint8_t> null_samples = {0, 0, 0, 0};
  const std::string loaded = "^8SND: sound loaded: sounds\\shape.wav";
  const std::string failed =
      "^8SND: ^1Error: sounds\\shape.wav cannot be loaded: it is not a sound file that can be played.^7";
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    WORD channels, bits;
    std::vector<uint8_t> samples;
    std::vector<std::string> said;
  } cases[] = {
      {"plain", plain, 1, 16, {1, 2, 3, 4, 5, 6, 7, 8}, {loaded}},
      {"8-bit stereo", make_wave(stereo8), 2, 8, {10, 20, 30, 40, 50, 60}, {loaded}},
      {"odd data", make_wave(odd), 1, 8, {9, 8, 7, 128}, {loaded}},
      {"a list before the format", make_wave(listed), 1, 16, {1, 2, 3, 4, 5, 6}, {loaded}},
      {"a chunk between format and data", with_chunk(plain, 36, chunk("junk", 3, 0xEE)), 1, 16,
       {1, 2, 3, 4, 5, 6, 7, 8}, {loaded}},
      {"data before the format", data_first, 1, 16, {1, 2, 3, 4, 5, 6, 7, 8}, {loaded}},
      {"data longer than the file", data_too_long, 1, 16, {1, 2, 3, 4, 5, 6, 7, 8}, {loaded}},
      {"cut in the format", cut_format, 1, 16, null_samples, {failed}},
      {"no data chunk", no_data, 1, 16, null_samples, {failed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file((dir_ / "Sounds" / "shape.wav").string(), c.file);
    printed.clear();
    snd_sheet_create(1);
    snd_sheet_entry* e = snd_sheet_fetch("sounds\\shape.wav");
    EXPECT_EQ(printed, c.said);
    ASSERT_NE(e->wave.format(), nullptr);
    EXPECT_EQ(e->wave.format()->nChannels, c.channels);
    EXPECT_EQ(e->wave.format()->wBitsPerSample, c.bits);
    if (c.said[0] == loaded) {
      EXPECT_EQ(std::vector<uint8_t>(e->data, e->data + e->size), c.file);
    }
    snd_sound* s = make_sound(e, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(buffer_bytes(s), c.samples);
    delete s;
    snd_sheet_destroy();
  }
}

// A sound on disk wins over a pack entry of the same name; one found only in
// a pack comes from there. Either way the loading screen is told its name.
TEST_F(SoundTest, SoundsComeFromDiskBeforePacks) {
  const std::vector<uint8_t> packed = wave16({9, 9, 8, 8});
  auto entry = [](const char* name, const std::vector<uint8_t>& bytes) {
    return rar4_writer::entry{name, std::string(bytes.begin(), bytes.end())};
  };
  const std::string pack =
      rar4_writer::rar4_bytes({entry("sounds\\packed.wav", packed), entry("sounds\\click.wav", packed)});
  write_file((dir_ / "base" / "sounds.qbx").string(), std::vector<uint8_t>(pack.begin(), pack.end()));
  core_done_packs();
  core_init_packs();
  const struct {
    const char* name;
    std::vector<uint8_t> samples;
    const char* noted;
  } cases[] = {{"sounds\\packed.wav", {9, 9, 8, 8}, "sounds\\packed.wav"},
               {"sounds\\click.wav", {1, 2, 3, 4, 5, 6, 7, 8}, "sounds\\click.wav"},
               {"sounds\\none.wav", {0, 0, 0, 0}, "null.wav"}};
  snd_sheet_create(4);
  for (const auto& c : cases) {
    snd_sound* s = make_sound(snd_sheet_fetch(c.name), 0);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(buffer_bytes(s), c.samples) << c.name;
    EXPECT_STREQ(core_getlastfile(), c.noted);
    delete s;
  }
}

// Opened by name, a file reads its data chunk in pieces of any size, and no
// further than the file goes when the chunk says more.
TEST_F(SoundTest, FileOpenedByNameReadsItsSamplesInPieces) {
  std::vector<uint8_t> samples(5000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> file = wave16(samples);
  write_file((dir_ / "Sounds" / "long.wav").string(), file);
  file.resize(file.size() - 1000);
  write_file((dir_ / "Sounds" / "cut.wav").string(), file);
  for (const char* name : {"sounds\\long.wav", "sounds\\cut.wav"}) {
    SCOPED_TRACE(name);
    snd_wave_file wave;
    ASSERT_EQ(wave.open(name, nullptr, SND_WAVE_READ), S_OK);
    EXPECT_EQ(wave.getSize(), samples.size());
    std::vector<uint8_t> got;
    for (DWORD piece : {1u, 999u, 3000u, 3000u}) {
      std::vector<uint8_t> part(piece);
      DWORD n = 0;
      ASSERT_EQ(wave.read(part.data(), piece, &n), S_OK);
      got.insert(got.end(), part.begin(), part.begin() + n);
    }
    const size_t have = std::string(name).find("cut") != std::string::npos ? samples.size() - 1000 : samples.size();
    EXPECT_EQ(got, std::vector<uint8_t>(samples.begin(), samples.begin() + static_cast<long>(have)));
  }
}

TEST_F(SoundTest, PlayUsesFreeBuffersAndKeepsFrequencyOnMinusOne) {
  snd_sheet_create(4);
  snd_sound* s = make_sound(snd_sheet_fetch("sounds\\click.wav"),
                            DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getBuffer(3), nullptr);
  LPDIRECTSOUNDBUFFER first = s->getBuffer(0);
  first->SetFrequency(30000);
  ASSERT_EQ(s->play(0, DSBPLAY_LOOPING, -1200, -1, 0), DS_OK);
  DWORD freq = 0;
  LONG vol = 0;
  first->GetFrequency(&freq);
  first->GetVolume(&vol);
  EXPECT_EQ(freq, 30000u);
  EXPECT_EQ(vol, -1200);
  EXPECT_TRUE(s->isPlaying());
  // The next play takes a buffer that is not playing.
  ASSERT_EQ(s->play(0, DSBPLAY_LOOPING, 0, 11025, 0), DS_OK);
  s->getBuffer(1)->GetFrequency(&freq);
  EXPECT_EQ(freq, 11025u);
  EXPECT_EQ(s->stop(), DS_OK);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->reset(), DS_OK);
  delete s;
}

TEST_F(SoundTest, UnplayableFilesStillGiveCompleteEntries) {
  snd_sheet_create(4);
  for (const char* name : {"sounds\\broken.wav", "sounds\\adpcm.wav"}) {
    snd_sheet_entry* e = snd_sheet_fetch(name);
    ASSERT_NE(e->data, nullptr) << name;
    ASSERT_NE(e->wave.format(), nullptr) << name;
    EXPECT_GT(e->size, 0) << name;
  }
  // A format DirectSound cannot play fails to make a buffer instead of crashing;
  // made for a sound object, it becomes a short silence with a warning.
  snd_sheet_entry* adpcm = snd_sheet_fetch("sounds\\adpcm.wav");
  EXPECT_EQ(adpcm->wave.format()->wFormatTag, 2);
  snd_sound* s = nullptr;
  EXPECT_EQ(core_sound_manager->createFromMemory(&s, adpcm->data, static_cast<ULONG>(adpcm->size),
                                                 adpcm->wave.format(), 0, DS3DALG_DEFAULT, 1),
            DSERR_BADFORMAT);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(snd_create_playable(&s, adpcm->data, static_cast<ULONG>(adpcm->size), adpcm->wave.format(),
                                DSBCAPS_CTRLVOLUME, "sounds\\adpcm.wav"),
            DS_OK);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(buffer_bytes(s), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_TRUE(printed_line("^8SND: ^3Warning! sounds\\adpcm.wav cannot be played here; it stays silent.^7"));
  EXPECT_EQ(s->play(0, 0, 0, -1, 0), DS_OK);
  delete s;
}

}  // namespace
