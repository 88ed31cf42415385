// Commands given during start-up: settings take effect at once, a command
// that needs the game waits for the end of start-up, and everything after it
// waits too, in order.
#include <gtest/gtest.h>

#include "game/startup_wait.h"
#include "game/tests/test_tree.h"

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
                   "/echo \"two words\"\n");
  con_exec_file("script.cfg");
  // The renderer is chosen before the engine starts; the frame-rate switch
  // waits, and the volume after it waits too.
  EXPECT_STREQ(setting_text(STR_RENDERER), "OpenGL");
  EXPECT_EQ(screen.show_fps, 1);
  EXPECT_EQ(setting(SET_SND_VOLUME), 100.0f);
  startup_wait_end();
  EXPECT_EQ(screen.show_fps, 0);
  EXPECT_EQ(setting(SET_SND_VOLUME), 40.0f);
  EXPECT_EQ(last_log(), "two words");  // a quoted word stays one word

  // After start-up every command runs at once.
  _console_process("/com_showfps 1");
  EXPECT_EQ(screen.show_fps, 1);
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
