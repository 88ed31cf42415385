// What a start, a race load and an idle menu frame cost the game, counted
// (never timed): folders read and files opened, and fresh pages of memory a
// frame touches. The game runs in-process on a copy of the demo tree, its
// process set up as the game's own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/path_map.h"
#include "platform/win32/process_setup.h"
#include "game/tests/support/running_game.h"

namespace fs = std::filesystem;

namespace {

using namespace running_game;

// The tree as a player has it: made a while before the game starts.
// Returns how many folders it holds.
int age_folders(const std::string& tree) {
  int folders = 0;
  auto age = [](const fs::path& p) {
    timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), times, 0);
  };
  for (const auto& e : fs::recursive_directory_iterator(tree))
    if (e.is_directory() && !e.is_symlink()) {
      age(e.path());
      ++folders;
    }
  age(tree);
  return folders + 1;
}

// Runs in a child process: the game keeps its state in globals.
int start_and_load() {
  setup_game_process();
  race_world::run_unattended();
  const std::string tree = race_world::copy_game_tree("kordax_costs");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  const int folders = age_folders(tree);
  const path_map_counts before = path_map_count();
  if (!game_init(nullptr, "/sets renderer OpenGL")) return fail("start-up");
  console_run("/loadrace demo");
  if (!current_race.race_loaded) return fail("race not loaded");
  const path_map_counts after = path_map_count();
  const uint64_t reads = after.folder_reads - before.folder_reads, opens = after.file_opens - before.file_opens;
  printf("start and race load: %llu folder reads (%d folders), %llu files opened\n",
          static_cast<unsigned long long>(reads), folders, static_cast<unsigned long long>(opens));
  fflush(stdout);
  // Each folder is read once; one the game writes into (the scratch file,
  // the configuration) is read again after the write.
  if (reads > static_cast<uint64_t>(2 * folders)) return fail("folders read again and again");
  game_shutdown();
  fs::remove_all(tree);
  return 0;
}

TEST(Costs, AStartAndARaceLoadReadEachFolderOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(start_and_load()), ::testing::ExitedWithCode(0), "");
}

long fresh_pages() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_minflt;
}

// An idle main menu draws its page, its texts and the pointer: the driver's
// working memory for that is kept from frame to frame, not handed back to the
// system and faulted in afresh each time.
int idle_menu_pages() {
  setup_game_process();
  race_world::run_unattended();
  const std::string tree = race_world::copy_game_tree("kordax_costs");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!game_init(nullptr, "/sets renderer OpenGL")) return fail("start-up");
  for (int i = 0; i < 30; i++) pump();
  constexpr int kFrames = 100;
  const long before = fresh_pages();
  for (int i = 0; i < kFrames; i++) pump();
  const long pages = fresh_pages() - before;
  printf("idle menu: %ld fresh pages in %d frames\n", pages, kFrames);
  fflush(stdout);
  if (pages >= 50L * kFrames) return fail("fresh pages every frame");
  game_shutdown();
  fs::remove_all(tree);
  return 0;
}

TEST(Costs, AnIdleMenuFrameTouchesFewFreshPages) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's allocator holds freed memory back and hands out fresh memory instead: pages "
                  "are counted with the C library's allocator, the game's";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(idle_menu_pages()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
