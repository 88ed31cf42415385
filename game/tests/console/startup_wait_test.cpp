// Commands given during start-up: settings take effect at once, a command
// that needs the game waits for the end of start-up, and everything after it
// but a setting waits too, in order.
#include <gtest/gtest.h>

#include "game/console/console_run.h"
#include "game/console/startup_wait.h"
#include "game/tests/support/test_tree.h"

namespace {

using StartupWait = GameTree;

TEST_F(StartupWait, CommandsThatNeedTheGameWaitAndKeepTheirOrder) {
  screen.show_fps = 1;
  startup_wait_begin();
  con_exec_file("script.cfg");  // missing: nothing happens
  test_tree::write("script.cfg",
                   "sets renderer OpenGL\n"
                   "/com_showfps 0\n"
                   "seta snd_volume 40\n"
                   "/echo \"two words\"\n"
                   "seta wnd_width 800\n"
                   "/sets player_name Late\n");
  con_exec_file("script.cfg");
  // The renderer is chosen before the engine starts; the frame-rate switch
  // waits, and the echo after it waits too, while the settings after it
  // (a configuration saved with a race line above them) take effect at once
  // and so still choose the window the start opens.
  EXPECT_STREQ(setting_text(STR_RENDERER), "OpenGL");
  EXPECT_EQ(screen.show_fps, 1);
  EXPECT_EQ(setting(SET_SND_VOLUME), 40.0f);
  EXPECT_EQ(setting(SET_WND_WIDTH), 800.0f);
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "Late");
  EXPECT_NE(last_log(), "two words");
  startup_wait_end();
  EXPECT_EQ(screen.show_fps, 0);
  EXPECT_EQ(setting(SET_SND_VOLUME), 40.0f);
  EXPECT_EQ(last_log(), "two words");  // a quoted word stays one word

  // After start-up every command runs at once.
  _console_process("/com_showfps 1");
  EXPECT_EQ(screen.show_fps, 1);
}

// What waits is bounded: past the bound a command and all after it are
// dropped with one warning, and what ran before keeps its order.
TEST_F(StartupWait, WhatWaitsIsBounded) {
  const std::string line = "/echo " + std::string(250, 'w') + "\n";
  std::string script = "/com_showfps 0\n";
  for (size_t i = 0; i < 2 * STARTUP_WAIT_BYTES_MAX / line.size(); i++) script += line;
  script += "/echo last\n";
  test_tree::write("script.cfg", script);
  startup_wait_begin();
  con_exec_file("script.cfg");
  int warnings = 0;
  for (int i = 0; i < LOG_LINES; i++)
    warnings += std::string(con_log_line(i)).find("commands wait for the start") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  startup_wait_end();
  EXPECT_EQ(screen.show_fps, 0);
  EXPECT_NE(last_log(), "last");
  EXPECT_EQ(last_log(), std::string(250, 'w'));
}

TEST_F(StartupWait, AFailedStartUpDropsTheWaitingCommands) {
  screen.show_fps = 1;
  startup_wait_begin();
  _console_process("/com_showfps 0");
  startup_wait_cancel();
  startup_wait_end();
  EXPECT_EQ(screen.show_fps, 1);
  _console_process("/com_showfps 0");
  EXPECT_EQ(screen.show_fps, 0);
}

}  // namespace
