// The real game started in-process on a copy of the demo tree with sound
// files and sound lists the demo does not have: music of real length on disk
// and in a pack, a pack entry claiming a gigabyte, sound lists that fill the
// sheet with a missing name, with more names than it holds, and with one long
// file named many times. Each starts and loads the demo race reading each
// file at most once and within 1 GiB, the menu's click, the race's music and
// the car's engine all find room, and the log says once what was refused and
// why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/tests/peak_memory.h"
#include "common/tests/work_watch.h"
#include "core/world/obj_sound.h"
#include "game/menus/host_procs.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"
#include "packs/tests/rar4_writer.h"
#include "platform/dsound/tests/long_wave.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;
using long_wave::kFifteenMinutes;
using long_wave::write_bytes;
using long_wave::write_sparse;

constexpr size_t kMiB = size_t{1} << 20;

void write_sound_list(const std::function<std::string(int)>& line, int lines) {
  std::string list;
  for (int i = 0; i < lines; ++i) list += line(i) + "\n";
  write_bytes("game/sounds", list);
}

int log_count(const std::string& text) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += con_log_line(i) == text;
  return n;
}

// The one line, exactly once.
int said_once(const std::string& text) {
  if (log_count(text) == 1) return 0;
  fprintf(stderr, "%d times: %s\n", log_count(text), text.c_str());
  return fail("a line not said exactly once");
}

struct Case {
  const char* what;
  std::function<void()> prepare;  // in the copied tree, before the game starts
  std::function<int()> check;     // after the race is loaded: 0 when right
};

// The sound the race plays as its music, or null.
obj_snd_base* race_music() {
  return dynamic_cast<obj_snd_base*>(world_find_type(OBJ_SND_LOOP, world_root, 0));
}

// Runs in a child process: the game keeps its state in globals and starts
// once per process. The start and the race load read no more than the
// tree's files (a file named many times is read once, a sound refused on its
// length is not read) and take less than 1 GiB.
int run_case(const Case& c) {
  const std::string tree = race_world::copy_game_tree("kordax_sound");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  c.prepare();
  const long long tree_bytes = load_bounds::tree_file_bytes();
  const read_watch reads;
  if (!reads.counting()) return fail("the kernel keeps no count of the bytes read");
  const processor_timer timer;
  peak_memory watch;
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  if (!screen.menu_active || gui.getmenulevel() != 1) return fail("main menu not shown");
  if (!game.click_sound || !game.click_sound->next) return fail("menu sounds not made");
  console_run("/loadrace demo");
  for (int i = 0; i < 5; i++) pump();
  const long long read = reads.bytes();
  const long long peak_mib = peak_memory::status_kib("VmHWM:") / 1024;
  printf("%s: start and race load read %lld of the tree's %lld MiB (%.1f s of processor time), peak %lld MiB\n",
         c.what, read >> 20, tree_bytes >> 20, timer.seconds(), peak_mib);
  fflush(stdout);
  if (read > tree_bytes + load_bounds::kReadSlack) return fail("start and race load read more than the tree holds");
  if (peak_mib > load_bounds::kMiB) return fail("start and race load took more than 1 GiB");
  if (!current_race.race_loaded || screen.menu_active) return fail("race not running");
  obj_snd_base* music = race_music();
  DWORD status = 0;
  if (!music || !music->buffer || FAILED(music->buffer->GetStatus(&status)) || !(status & DSBSTATUS_PLAYING))
    return fail("no music playing");
  if (!log_has("^8SND: sound loaded: vehicles\\mini_engine.wav")) return fail("no engine sound");
  if (c.check() != 0) return 1;
  quit();
  fs::remove_all(tree);
  return 0;
}

const Case cases[] = {
    {"fifteen minutes of music on disk",
     [] { write_sparse("music/demo.wav", kFifteenMinutes); },
     [] { return said_once("^8SND: sound loaded: music\\demo.wav"); }},
    {"fifteen minutes of music in a pack",
     [] {
       fs::remove("music/demo.wav");
       write_bytes("base/music.qbx", rar4_writer::rar4_bytes({{"music\\demo.wav", long_wave::header(kFifteenMinutes) +
                                                                                     std::string(kFifteenMinutes, 0)}}));
     },
     [] { return said_once("^8SND: sound loaded: music\\demo.wav"); }},
    {"a pack entry claiming a gigabyte",
     [] {
       fs::remove("music/demo.wav");
       write_bytes("base/music.qbx", rar4_writer::rar4_bytes({{"music\\demo.wav", long_wave::header(4) + std::string(4, 0)}},
                                                             uint64_t{1} << 30));
     },
     [] {
       return said_once(
           "^8SND: ^1Error: music\\demo.wav cannot be loaded: it is longer than the 192 MiB a sound may take.^7");
     }},
    {"a list filling the sheet with one missing name",
     [] { write_sound_list([](int) { return "sounds\\missing.wav"; }, 512); },
     [] { return said_once("^8SND: ^1Error: sounds\\missing.wav cannot be loaded.^7"); }},
    {"a list naming more sounds than the sheet holds",
     [] { write_sound_list([](int i) { return "sounds\\missing" + std::to_string(i) + ".wav"; }, 600); },
     [] {
       return said_once("^3Warning! game\\sounds names more sounds than the 448 the sound sheet has room for; 152 "
                        "more were not loaded, from sounds\\missing448.wav on.");
     }},
    {"a list naming one long file two hundred times",
     [] {
       write_sparse("sounds/long.wav", 60 * kMiB);
       write_sound_list([](int) { return "sounds\\long.wav"; }, 200);
     },
     [] { return said_once("^8SND: sound loaded: sounds\\long.wav"); }},
};

class SoundFiles : public ::testing::TestWithParam<Case> {};

TEST_P(SoundFiles, StartAndRaceLoadWithinBounds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run_case(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Files, SoundFiles, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
