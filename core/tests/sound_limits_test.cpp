// The sound sheet at its limits: music of real length from disk and from a
// pack, sounds longer than a sound may be and pack entries that claim more
// than they hold, a list that names one long file many times, and the
// sheet's budget. In each case the bytes read are counted, the peak memory
// measured and the message read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/memory/memory_ledger.h"
#include "common/tests/kept_lines.h"
#include "common/tests/peak_memory.h"
#include "common/tests/temp_tree.h"
#include "common/tests/work_watch.h"
#include "core/core_globals.h"
#include "core/core_packs.h"
#include "core/sound/core_sheet.h"
#include "core/sound/core_sound.h"
#include "packs/tests/rar4_writer.h"
#include "platform/dsound/tests/long_wave.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> printed;
constexpr auto& record = keep_line<printed>;

constexpr size_t kMiB = size_t{1} << 20;
using long_wave::kFifteenMinutes;
using long_wave::write_bytes;
using long_wave::write_sparse;

// What a fetch may read beside the sound's own bytes: the file's header,
// the pack's headers, the helper's replies.
constexpr long long kReadSlack = 1 << 20;

class SoundLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_sound_limits");
    fs::create_directories("base");
    write_bytes("null.wav", long_wave::header(4) + std::string(4, '\0'));
    core_output = record;
    core_init_packs();
    printed.clear();
  }
  void TearDown() override {
    snd_sheet_destroy();
    core_done_packs();
    tree_.leave();
  }
  // Searches base\ again, for packs written by the test.
  void find_packs() {
    core_done_packs();
    core_init_packs();
    printed.clear();
  }
  bool said(const std::string& line) const {
    for (const auto& l : printed)
      if (l == line) return true;
    return false;
  }
  int times_said(const std::string& line) const {
    int n = 0;
    for (const auto& l : printed) n += l == line;
    return n;
  }

  temp_tree tree_;
};

// A fifteen-minute track on disk is read at its real length, once: the
// sheet holds the file and nothing more.
TEST_F(SoundLimits, FifteenMinutesOfMusicLoadFromDisk) {
  write_sparse("music/long.wav", kFifteenMinutes);
  snd_sheet_create(4);
  read_watch reads;
  peak_memory watch;
  snd_sheet_entry* e = snd_sheet_fetch("music\\long.wav");
  EXPECT_GE(reads.bytes(), static_cast<long long>(kFifteenMinutes));
  EXPECT_LE(reads.bytes(), static_cast<long long>(kFifteenMinutes) + kReadSlack);
  EXPECT_EQ(static_cast<size_t>(e->size), 44 + kFifteenMinutes);
  EXPECT_EQ(e->wave.format()->nSamplesPerSec, 44100u);
  EXPECT_LE(watch.growth_mib(), static_cast<long long>(kFifteenMinutes / kMiB + 32));
  EXPECT_EQ(printed, std::vector<std::string>{"^8SND: sound loaded: music\\long.wav"});
}

// An entry longer than the 64 MiB any other pack entry may unpack to comes
// from a pack as a sound, unpacked straight into the block the sheet keeps.
TEST_F(SoundLimits, LongMusicLoadsFromAPack) {
  const size_t samples = 72 * kMiB;
  write_bytes("base/music.qbx",
              rar4_writer::rar4_bytes({{"music\\long.wav", long_wave::header(samples) + std::string(samples, '\0')}}));
  find_packs();
  snd_sheet_create(4);
  read_watch reads;
  peak_memory watch;
  snd_sheet_entry* e = snd_sheet_fetch("music\\long.wav");
  EXPECT_GE(reads.bytes(), static_cast<long long>(samples));
  EXPECT_LE(reads.bytes(), static_cast<long long>(samples) + kReadSlack);
  EXPECT_EQ(static_cast<size_t>(e->size), 44 + samples);
  EXPECT_LE(watch.growth_mib(), static_cast<long long>(samples / kMiB + 32));
  EXPECT_TRUE(said("^8SND: sound loaded: music\\long.wav"));
}

// A pack entry whose header claims more than a sound may be is refused on
// the header, before a byte is unpacked: a few bytes claiming a gigabyte
// take no memory. So is a sparse file on disk longer than a sound may be,
// on its length. Either plays "null.wav", with one line that says why.
TEST_F(SoundLimits, SoundsLongerThanASoundMayBeAreRefusedBeforeTheyAreRead) {
  write_bytes("base/bomb.qbx",
              rar4_writer::rar4_bytes({{"music\\bomb.wav", long_wave::header(4) + std::string(4, '\0')}}, uint64_t{1} << 30));
  find_packs();
  write_sparse("music/huge.wav", kSoundFileMaxBytes);  // with its header, just over
  snd_sheet_create(4);
  for (const char* name : {"music\\bomb.wav", "music\\huge.wav"}) {
    SCOPED_TRACE(name);
    printed.clear();
    read_watch reads;
    ASSERT_TRUE(reads.counting());
    peak_memory watch;
    snd_sheet_entry* e = snd_sheet_fetch(name);
    EXPECT_LT(reads.bytes(), kReadSlack);
    EXPECT_LT(watch.growth_mib(), 8);
    EXPECT_EQ(e->size, 48);  // "null.wav"
    EXPECT_EQ(printed, std::vector<std::string>{std::string("^8SND: ^1Error: ") + name +
                                                " cannot be loaded: it is longer than the 192 MiB a sound may take.^7"});
    EXPECT_EQ(snd_sheet_fetch(name), e);  // found again, without a second line
    EXPECT_EQ(printed.size(), 1u);
  }
  EXPECT_EQ(snd_sheet_add("music\\bomb.wav"), 0);  // it is in the sheet, as "null.wav"
}

// A list naming one long file two hundred times reads it once.
TEST_F(SoundLimits, ASoundNamedManyTimesIsReadOnce) {
  write_sparse("sounds/long.wav", 60 * kMiB);
  snd_sheet_create(512);
  read_watch reads;
  peak_memory watch;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(snd_sheet_add(i % 2 ? "sounds\\long.wav" : "SOUNDS\\LONG.WAV"), 0);
  EXPECT_LE(reads.bytes(), static_cast<long long>(60 * kMiB) + kReadSlack);
  EXPECT_LE(watch.growth_mib(), 60 + 32);
  EXPECT_EQ(snd_sheet_bytes(), 44 + 60 * kMiB);
  EXPECT_EQ(times_said("^8SND: sound loaded: SOUNDS\\LONG.WAV"), 1);
  EXPECT_EQ(printed.size(), 1u);
}

// What the sheet holds has a budget. The list's adds leave room for one
// sound of the largest size, which the game's own sounds fetch later; past
// the budget a sound is refused on its length, with a line that says so.
TEST_F(SoundLimits, TheSheetKeepsWithinItsBudget) {
  memory_set_limit(size_t{4} << 30);  // the sheet's own budget, not the race's, is what refuses here
  const size_t samples = 70 * kMiB;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) write_sparse(fs::path("sounds") / (std::string(name) + ".wav"), samples);
  snd_sheet_create(512);
  peak_memory watch;
  EXPECT_EQ(snd_sheet_add("sounds\\a.wav"), 0);
  EXPECT_EQ(snd_sheet_add("sounds\\b.wav"), 1);
  EXPECT_EQ(snd_sheet_add("sounds\\c.wav"), 2);  // 140 MiB held: 52 MiB left for the list, "null.wav"
  EXPECT_TRUE(said("^8SND: ^1Error: sounds\\c.wav cannot be loaded: it does not fit in the 51 MiB left of the 192 MiB "
                   "the sound sheet holds for the sound list.^7"));
  EXPECT_EQ(snd_sheet_get("sounds\\c.wav"), -1);  // not kept under its name: it may fit later
  // The game's own sounds have the whole budget: two more fit, then none.
  EXPECT_EQ(snd_sheet_fetch("sounds\\c.wav")->size, static_cast<int32_t>(44 + samples));
  EXPECT_EQ(snd_sheet_fetch("sounds\\d.wav")->size, static_cast<int32_t>(44 + samples));
  EXPECT_EQ(snd_sheet_fetch("sounds\\e.wav")->size, static_cast<int32_t>(44 + samples));
  EXPECT_EQ(snd_sheet_fetch("sounds\\f.wav")->size, 48);  // "null.wav"
  EXPECT_TRUE(said("^8SND: ^1Error: sounds\\f.wav cannot be loaded: it does not fit in the 33 MiB left of the 384 MiB "
                   "the sound sheet holds for the game's sounds.^7"));
  EXPECT_LE(snd_sheet_bytes(), kSoundSheetBudget);
  EXPECT_LE(watch.growth_mib(), static_cast<long long>(kSoundSheetBudget / kMiB + 32));
  snd_sheet_destroy();
  memory_set_limit(0);
}

// Each sound takes its copies of the race's memory, which terrain, water,
// images and models share: one that does not fit in what is left is refused
// on its length with the line naming it, stays silent, and takes nothing;
// the sheet gives its share back when it goes.
TEST_F(SoundLimits, SoundsTakeTheirShareOfTheRaceMemory) {
  memory_set_limit(200 * kMiB);
  write_sparse("sounds/fits.wav", 30 * kMiB);
  write_sparse("music/long.wav", 20 * kMiB);
  snd_sheet_create(8);
  EXPECT_EQ(snd_sheet_fetch("sounds\\fits.wav")->size, static_cast<int32_t>(44 + 30 * kMiB));
  EXPECT_EQ(memory_held_by(memory_use::sound), 44 + 30 * kMiB);  // the sheet's copy
  memory_hold terrain;
  ASSERT_TRUE(terrain.take(memory_use::terrain, 140 * kMiB));
  peak_memory watch;
  EXPECT_EQ(snd_sheet_fetch("music\\long.wav")->size, 48);  // "null.wav"
  EXPECT_TRUE(said("^1Not enough memory for music\\long.wav (sounds): it would take more than 29 MiB, and a race's "
                   "data already take 171 of the 200 MiB they may take; it stays silent."));
  EXPECT_LE(watch.growth_mib(), 8);  // refused before it was read
  snd_sheet_destroy();
  EXPECT_EQ(memory_held_by(memory_use::sound), 0u);
  memory_set_limit(0);
}

}  // namespace
