// The game's fatal stops as a player meets them: started without a display,
// it says so and ends with status 1 at once; with a display where the
// system's message box cannot show (no dialog program, no core fonts, as on
// a plain desktop install), the stop's box is seen, read back from the X
// server, and OK ends the game with status 1. Each start is the real game
// program on a copy of the demo tree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/tests/x_box_reader.h"
#include "platform/win32/win32_box_window.h"

namespace fs = std::filesystem;

namespace {

// A copy of the built game tree, removed at the end.
struct game_tree {
  fs::path root;
  game_tree() {
    char name[] = "/tmp/kordax_fatal_XXXXXX";
    root = mkdtemp(name);
    fs::copy(MOX_GAME_DIR, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::remove(root / "base" / "config.cfg");
  }
  ~game_tree() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string text(const char* file) const {
    std::ifstream in(root / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// The game started in the tree with its standard error in stderr.txt; the
// environment's variables named in `unset` are taken away.
pid_t start_game(const game_tree& tree, const std::vector<const char*>& unset) {
  const pid_t child = fork();
  if (child == 0) {
    for (const char* name : unset) unsetenv(name);
    if (chdir(tree.root.c_str()) != 0 || !freopen("stderr.txt", "w", stderr)) _exit(120);
    execl("./kordax_earlycut", "kordax_earlycut", static_cast<char*>(nullptr));
    _exit(121);
  }
  return child;
}

// The game's exit status; -1 when it did not end within the guard (it is
// stopped then).
int status_of(pid_t child, double guard_seconds = 120) {
  for (int i = 0; i < guard_seconds * 50; i++) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(20000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

TEST(FatalStop, WithoutADisplayTheGameSaysSoAndEndsWithStatusOne) {
  game_tree tree;
  // A start over ssh or from a text console: no display named, no driver
  // asked for.
  const pid_t game = start_game(tree, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(status_of(game), 1) << tree.text("stderr.txt");
  EXPECT_NE(tree.text("stderr.txt").find("[Kordax] There is no display to open the window on."), std::string::npos)
      << tree.text("stderr.txt");
}

TEST(FatalStop, TheStopsBoxIsSeenWhereTheSystemsBoxCannotShow) {
  x_box_reader x;
  ASSERT_TRUE(x.ready());
  game_tree tree;
  // A folder where the game keeps its scratch file: the start stops.
  fs::remove(tree.root / "base" / "cache.tmp");
  fs::create_directory(tree.root / "base" / "cache.tmp");
  const pid_t game = start_game(tree, {"MOX_NONINTERACTIVE"});

  const char* text =
      "This game requires writing to disk!\n"
      "base\\cache.tmp cannot be written: it is a folder, not a file.\n"
      "The game keeps its scratch file at that name: move or delete what stands there, then start the game again.\n"
      "Press OK to stop.";
  const std::vector<box_button_spec> ok = {{IDOK, "OK"}};
  const box_layout layout = box_lay_out(text, ok);
  x_box_reader::picture expected{layout.width, layout.height, box_draw(layout, ok, 0)};
  for (uint32_t& pixel : expected.pixels) pixel &= 0xFFFFFF;
  const x_box_reader::picture shown = x.read_until("Kordax", expected);
  EXPECT_TRUE(shown == expected) << "the box with its text and OK button is not on the screen";

  // The player presses OK with the mouse: the game ends, stopped.
  const box_rect button = layout.buttons[0];
  x.click("Kordax", button.x + button.w / 2, button.y + button.h / 2);
  EXPECT_EQ(status_of(game), 1) << tree.text("stderr.txt");
  EXPECT_TRUE(x.gone("Kordax"));
  // The box was seen: its text went nowhere else.
  EXPECT_EQ(tree.text("stderr.txt").find("[Kordax]"), std::string::npos) << tree.text("stderr.txt");
}

}  // namespace
