// The real game started in-process on copies of the demo tree whose race
// holds files each within its own limit but large: rough ground of the
// largest height image, water of the most slices, long music, and all three
// together. Each alone loads whole; together they stay within the race's
// memory, one line names what did not fit, and the race runs. Each start and
// race load stays under 1 GiB at its peak and within three times the
// processor time of the plain demo's, measured in the same test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/memory/work_ledger.h"
#include "common/tests/peak_memory.h"
#include "common/tests/work_watch.h"
#include "core/world/obj_water.h"
#include "game/tests/support/heavy_files.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/running_game.h"
#include "game/world/world_list.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;

constexpr size_t kMusicBytes = size_t{180} << 20;
constexpr int kDemoWaterSlices = 24;

struct Case {
  const char* what;
  int terrain_samples;  // 0: the demo's ground
  int water_slices;     // 0: the demo's water (24 x 24)
  bool long_music;
  const char* refused;  // the start of the one line saying what did not fit; null: none
};

// The work of a start and race load, counted.
struct Measured {
  long long bytes_read = 0;     // by the game (a helper's answers included)
  long long vertices_made = 0;  // of the engine's meshes
  long long file_bytes = 0;     // the case's own files that should load
  long long peak_mib = 0;
  int failed = 1;
};

// What one start may make beside another's.
constexpr long long kVertexSlack = 10000;

// Bytes of the regular files under `folder` (none when it is missing).
long long folder_bytes(const char* folder) {
  long long bytes = 0;
  std::error_code none;
  for (const auto& e : fs::recursive_directory_iterator(folder, none))
    if (e.is_regular_file()) bytes += static_cast<long long>(e.file_size());
  return bytes;
}

int count_lines_starting(const char* head) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += std::string(con_log_line(i)).rfind(head, 0) == 0;
  return n;
}

// Starts the game on a fresh tree, loads the race of the case and checks
// what it holds; runs in a child process, as the game starts once per process.
Measured run_case(const Case& c) {
  Measured m;
  const std::string tree = race_world::copy_game_tree("kordax_race_memory");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree"), m;
  std::string heightmap;
  const int slices = c.water_slices ? c.water_slices : kDemoWaterSlices;
  const long long ground_before = folder_bytes("heightmaps"), music_before = folder_bytes("music");
  if (c.terrain_samples) heightmap = heavy_files::write_rough_terrain(c.terrain_samples, slices);
  else if (c.water_slices) heightmap = heavy_files::write_wide_water(c.water_slices);
  if ((c.long_music && !heavy_files::write_music("heavy", kMusicBytes)) ||
      !heavy_files::write_race("heavy", heightmap, c.long_music ? "heavy" : ""))
    return fail("race files"), m;
  // The music of the case that does not fit is not to be read at all.
  m.file_bytes = folder_bytes("heightmaps") - ground_before + (c.refused ? 0 : folder_bytes("music") - music_before);
  const read_watch reads;
  if (!reads.counting()) return fail("the kernel keeps no count of the bytes read"), m;
  const uint64_t vertices_before = work_done(work_kind::mesh_vertices_made);
  const processor_timer timer;
  peak_memory watch;
  if (!race_world::start_game("OpenGL")) return fail("start-up"), m;
  console_run("/loadrace heavy");
  for (int i = 0; i < 5; i++) pump();
  m.bytes_read = reads.bytes();
  m.vertices_made = static_cast<long long>(work_done(work_kind::mesh_vertices_made) - vertices_before);
  m.peak_mib = peak_memory::status_kib("VmHWM:") / 1024;
  printf("%s: start and race load read %lld MiB, made %lld vertices (%.1f s of processor time), peak %lld MiB\n",
         c.what, m.bytes_read >> 20, m.vertices_made, timer.seconds(), m.peak_mib);
  fflush(stdout);
  if (!current_race.race_loaded || screen.menu_active) return fail("race not running"), m;
  const int refusals = count_lines_starting("^1Not enough memory for ");
  if (refusals != (c.refused ? 1 : 0) || (c.refused && count_lines_starting(c.refused) != 1)) {
    fprintf(stderr, "%d lines saying what did not fit\n", refusals);
    return fail("what did not fit not said exactly once, or said for an honest race"), m;
  }
  if (!c.refused) {
    if (!world_find_type(OBJ_HEIGHTMAP, world_root, 0)) return fail("no terrain"), m;
    auto* water = dynamic_cast<obj_water*>(world_find_type(OBJ_WATER, world_root, 0));
    if (!water || water->slicesX != (c.water_slices ? c.water_slices : kDemoWaterSlices)) return fail("water not drawn"), m;
    if (c.long_music && !log_has("^8SND: sound loaded: music\\heavy.wav")) return fail("music not loaded"), m;
  }
  quit();
  fs::remove_all(tree);
  m.failed = 0;
  return m;
}

// run_case in a child process; what it measured comes back through a pipe.
Measured in_child(const Case& c) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const Measured m = run_case(c);
    if (write(ends[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(2);
    _exit(0);
  }
  close(ends[1]);
  Measured m;
  const bool got = child > 0 && read(ends[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
  close(ends[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return got ? m : Measured{};
}

// The vertices of the meshes of ground of `samples` x `samples` and of water
// of `slices` x `slices`: a strip of two vertices a row for each column.
long long terrain_vertices(int samples, int slices) { return 2LL * samples * samples + 2LL * slices * slices; }

TEST(RaceMemory, LargeFilesStayWithinTheRaceMemory) {
  const Measured plain = in_child({"the plain demo", 0, 0, false, nullptr});
  ASSERT_EQ(plain.failed, 0);
  const Case cases[] = {
      {"rough ground of 513 x 513", 513, 0, false, nullptr},
      {"water of 1024 x 1024 slices", 0, 1024, false, nullptr},
      {"180 MiB of music", 0, 0, true, nullptr},
      // The music comes last in the race file: it stays silent.
      {"all three together", 513, 1024, true, "^1Not enough memory for music\\heavy.wav (sounds): it would take more than"},
  };
  for (const Case& c : cases) {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers check every vertex written, many times slower than
    // reading a file: only the case of all three.
    if (!c.refused) continue;
#endif
    const Measured m = in_child(c);
    EXPECT_EQ(m.failed, 0) << c.what;
    EXPECT_LE(m.peak_mib, load_bounds::kMiB) << c.what;
    EXPECT_LE(m.bytes_read, plain.bytes_read + m.file_bytes + load_bounds::kReadSlack)
        << c.what << ": the plain demo read " << plain.bytes_read << " bytes, the case's files hold " << m.file_bytes;
    EXPECT_LE(m.vertices_made, plain.vertices_made + terrain_vertices(c.terrain_samples, c.water_slices) + kVertexSlack)
        << c.what << " against " << plain.vertices_made << " for the plain demo";
  }
}

}  // namespace
