// A window Direct3D cannot open, in the real game. On the Settings page,
// played with clicks on its buttons and gauges, DirectX9 with 800 x 640 shows
// before saving that the game would not start and which sizes it opens (read
// back as pixels); OpenGL, or a size the adapter lists, shows nothing. Save
// settings refuses that window, saying so on the page, and keeps the file;
// with a size it opens the save is made. A file edited by hand to that window makes the next start of the
// game program end with a non-zero status, the renderer's message and, in its
// output, the command line that starts it with OpenGL; that command line
// starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/menus/host_procs.h"
#include "game/menus/page_notice.h"
#include "game/settings/settings.h"
#include "game/startup/startup.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "game/tests/support/screen_pixels.h"

namespace {

using namespace running_game;

constexpr int kMainSettingsX = 500, kMainSettingsY = 308, kSaveSettingsX = 850, kSaveSettingsY = 640;
constexpr int kOpenGlX = 200, kOpenGlY = 407, kDirectX9X = 390, kDirectX9Y = 407;
// The gauges: Width 640 to 1920 over x 540 to 860, Height 480 to 1200 over x
// 540 to 900; a click sets the value under it.
constexpr int kWidthY = 186, kHeightY = 232;
int width_x(int width) { return 540 + (width - 640) * 320 / 1280; }
int height_x(int height) { return 540 + (height - 480) * 360 / 720; }
constexpr screen_pixels::area kWarning{540, 550, 960, 615};
// Where the page says what Save settings did.
constexpr screen_pixels::area kNotice{150, 668, 964, 716};

// Red pixels where the Settings page warns.
int warning_pixels() {
  engine->input->set_cursor(0, 0);
  pump();
  return screen_pixels::red_pixels(screen_pixels::last_frame(), kWarning);
}

// How many lines of the log say that.
int log_count(const std::string& text) {
  int n = 0;
  for (int i = 0; i < LOG_LINES; i++) n += con_log_line(i) == text;
  return n;
}

// In the game tree, the current folder.
int settings_page_tells() {
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  quick_click_at(kMainSettingsX, kMainSettingsY);
  if (gui.getmenulevel() != MENU_LEVEL_SETTINGS) return fail("no Settings page");
  const struct {
    const char* what;
    int renderer_x, width, height;
    bool told;
  } steps[] = {
      {"OpenGL at 800 x 640", kOpenGlX, 800, 640, false},
      {"DirectX9 at 800 x 640", kDirectX9X, 800, 640, true},
      {"DirectX9 at 800 x 600", kDirectX9X, 800, 600, false},
      {"DirectX9 at 720 x 560", kDirectX9X, 720, 560, true},
  };
  for (const auto& s : steps) {
    quick_click_at(s.renderer_x, kOpenGlY);
    quick_click_at(width_x(s.width), kWidthY);
    quick_click_at(height_x(s.height), kHeightY);
    if (setting(SET_WND_WIDTH) != s.width || setting(SET_WND_HEIGHT) != s.height) return fail("the gauges missed");
    const int red = warning_pixels();
    fprintf(stderr, "%s: %d red pixels\n", s.what, red);
    if (s.told != (red > 200)) return fail(s.told ? "the page did not tell" : "the page told without a reason");
  }
  // Saved with a window DirectX9 does not open: refused, on the page (the
  // message in red over it) and in the log; the file stays.
  const std::string before = read_text("base/config.cfg");
  const int saves = log_count("Config saved into base\\config.cfg");
  quick_click_at(width_x(800), kWidthY);
  quick_click_at(height_x(640), kHeightY);
  const int red_before = screen_pixels::red_pixels(screen_pixels::last_frame(), kNotice);
  quick_click_at(kSaveSettingsX, kSaveSettingsY);
  const std::string why = "DirectX9 cannot open 800 x 640 at 60 Hz: the game would not start with it";
  if (!log_has("^1Config could not be saved into base\\config.cfg: " + why))
    return fail("the refusal is not in the log");
  if (page_notice_shown().find(why) == std::string::npos) return fail("the page does not say why");
  if (log_count("Config saved into base\\config.cfg") != saves) return fail("saved a window DirectX9 does not open");
  if (read_text("base/config.cfg") != before) return fail("the file changed");
  engine->input->set_cursor(0, 0);
  pump();
  const int red_after = screen_pixels::red_pixels(screen_pixels::last_frame(), kNotice);
  fprintf(stderr, "refused save: %d red pixels where the page said nothing, %d after\n", red_before, red_after);
  if (red_after < red_before + 200) return fail("the page did not say the settings were not saved");

  // A size it opens is saved.
  quick_click_at(height_x(600), kHeightY);
  quick_click_at(kSaveSettingsX, kSaveSettingsY);
  if (log_count("Config saved into base\\config.cfg") != saves + 1) return fail("not saved");
  quit();
  return 0;
}

// Runs the game program in the tree; its output and exit status.
int run_the_program(const std::string& tree, const std::string& command_line, std::string& output) {
  // A program that starts after all is stopped after a while.
  const std::string command = "cd '" + tree + "' && timeout 60 ./kordax_earlycut " + command_line + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) output.append(buffer, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowSize, TheSettingsPageTellsAndAFailedStartShowsTheWayBack) {
  // The test itself starts no game: each start forks from a process without
  // threads, and all of them share the tree made here.
  GTEST_FLAG_SET(death_test_style, "fast");
  race_world::run_unattended();
  const std::string tree = race_world::copy_game_tree("kordax_window_size");
  ASSERT_FALSE(tree.empty());
  EXPECT_EXIT(_exit(chdir(tree.c_str()) == 0 ? settings_page_tells() : 1), ::testing::ExitedWithCode(0), "");

  // The saved window is one DirectX9 lists (the engine's own tests start
  // each listed mode).
  std::string output;
  const std::string saved = read_text((tree + "/base/config.cfg").c_str());
  if (saved.find("seta wnd_width 800\nseta wnd_height 600\n") == std::string::npos ||
      saved.find("sets renderer \"DirectX9\"") == std::string::npos)
    ADD_FAILURE() << saved;

  // Edited by hand to a window DirectX9 does not open, the file stops the
  // start and the way back is told.
  std::string edited = saved;
  edited.replace(edited.find("seta wnd_height 600"), 19, "seta wnd_height 640");
  if (FILE* f = fopen((tree + "/base/config.cfg").c_str(), "wb")) {
    fputs(edited.c_str(), f);
    fclose(f);
  }
  output.clear();
  const int status = run_the_program(tree, "", output);
  EXPECT_NE(status, 0) << output;
  EXPECT_NE(output.find("Pr\xc3\xb3\x62\xc3\xa1ld meg OpenGL m\xc3\xb3\x64\x62\x61n ind\xc3\xadtani!"), std::string::npos)
      << output;
  const std::string way_back = "sets renderer OpenGL";
  EXPECT_NE(output.find("DirectX9 opens no window of 800 x 640 at 60 Hz here."), std::string::npos) << output;
  EXPECT_NE(output.find("    ./kordax_earlycut " + way_back + "\n"), std::string::npos) << output;

  // The way back starts the game.
  EXPECT_EXIT(_exit(chdir(tree.c_str()) != 0 || !game_init(nullptr, way_back.c_str()) ? 1 : (quit(), 0)),
              ::testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(tree);
}

}  // namespace
