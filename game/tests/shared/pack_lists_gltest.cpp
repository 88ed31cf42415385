// The real game with packs in base\ as a player's tree may hold them: a pipe
// named like a pack is refused and the game starts on the demo pack; lists
// naming 100 000 missing menus and 100 000 missing scripts are gone through
// at start-up with every miss answered from what the packs hold, without
// asking the unpacker (a walk of the pack per miss made such a start take
// more than a minute): the unpacker's reads are counted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/menus/host_procs.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/shared/packfile.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"

namespace {

namespace fs = std::filesystem;
using running_game::fail;
using running_game::log_has;

constexpr int kMissingNames = 100000;

// The read calls made so far by the pack library's helper program (the game's
// child qbx_unpack): each request it answers takes some, and a walk of a pack
// more. -1 when there is no such child.
long long unpacker_reads() {
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string pid, name, state;
    pid_t parent = 0;
    if (!(stat >> pid >> name >> state >> parent) || parent != getpid() || name != "(qbx_unpack)") continue;
    std::ifstream io(e.path() / "io");
    for (std::string key; io >> key;) {
      long long value = 0;
      io >> value;
      if (key == "syscr:") return value;
    }
  }
  return -1;
}

bool log_contains(const std::string& text) {
  for (int i = 0; i < LOG_LINES; i++)
    if (std::string(con_log_line(i)).find(text) != std::string::npos) return true;
  return false;
}

void write_text(const char* path, const std::string& text) {
  if (FILE* f = fopen(path, "wb")) {
    fputs(text.c_str(), f);
    fclose(f);
  }
}

// The game tree copied and entered, with a configuration that picks OpenGL
// and then holds `extra`: the tree's name, "" when it could not be made.
std::string enter_tree(const char* prefix, const std::string& extra) {
  const std::string tree = race_world::copy_game_tree(prefix);
  if (tree.empty() || chdir(tree.c_str()) != 0) return "";
  race_world::run_unattended();
  write_text("base/config.cfg", running_game::read_text("game/default.cfg") + "\nsets renderer OpenGL\n" + extra);
  return tree;
}

// Ends the game as /quit does and removes its tree.
int quit(const std::string& tree) {
  running_game::quit();
  fs::remove_all(tree);
  return 0;
}

// The demo pack's own file, read through the game.
bool demo_pack_read() {
  game_packfile welcome;
  const bool read = welcome.open("gui\\welcome.txt");
  welcome.close();
  return read;
}

int start_beside_a_pipe() {
  const std::string tree = enter_tree("kordax_fifo_pack", "");
  if (tree.empty()) return fail("no game tree");
  if (mkfifo("base/zz.qbx", 0600) != 0) return fail("no pipe");
  if (!game_init(nullptr, "")) return fail("start-up");
  game_frame();
  if (!screen.menu_active || gui.getmenulevel() != 1) return fail("main menu not shown");
  if (!log_contains("Cannot open pack base\\zz.qbx: it is a FIFO, not a file.")) return fail("pipe not refused");
  if (!log_has("^2Welcome: this text comes from the locked demo pack.") || !demo_pack_read())
    return fail("demo pack not read");
  return quit(tree);
}

int start_with_lists_of_missing_files() {
  std::string scripts;
  for (int i = 0; i < kMissingNames; i++) scripts += "exec scripts\\noscript" + std::to_string(i) + ".cfg\n";
  const std::string tree = enter_tree("kordax_missing_lists", scripts);
  if (tree.empty()) return fail("no game tree");
  std::string menus = running_game::read_text("gui/menus.txt");
  for (int i = 0; i < kMissingNames; i++) menus += "loadMenu gui\\nomenu" + std::to_string(i) + ".menu\n";
  write_text("gui/menus.txt", menus);

  if (!game_init(nullptr, "")) return fail("start-up");
  game_frame();
  const long long reads = unpacker_reads();
  fprintf(stderr, "start-up to the first frame: %lld reads by the unpacker\n", reads);
  // The unpacker walked the demo pack once and unpacked the few files the
  // game takes from it; a walk per miss would have made it read hundreds of
  // thousands of times (and the start take more than a minute).
  if (reads < 0) return fail("no count of the unpacker's reads");
  if (reads > 2000) return fail("the unpacker was asked about the misses");
  if (!screen.menu_active || gui.getmenulevel() != 1) return fail("main menu not shown");
  if (!log_contains("Warning! Menu file gui\\nomenu" + std::to_string(kMissingNames - 1) + ".menu not read"))
    return fail("menu list not read to its end");
  if (!demo_pack_read()) return fail("demo pack not read");
  return quit(tree);
}

TEST(PackLists, APipeNamedLikeAPackIsRefusedAndTheGameStarts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(start_beside_a_pipe()), ::testing::ExitedWithCode(0), "");
}

TEST(PackLists, ListsOfMissingMenusAndScriptsStartInSeconds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(start_with_lists_of_missing_files()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
