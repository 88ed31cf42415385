/*
 * Tests for the console setting commands and for saving the config file, each run on a fresh
 * GameTree. Each test feeds lines through _console_process or calls config_save directly. It then
 * checks the last log line, the text of base/config.cfg read back through test_tree, or the live
 * setting values. The round-trip test saves, resets the fixture, writes the saved text back, runs
 * it and saves again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "game/tests/test_tree.h"

namespace {

using Settings = GameTree;

// getline drops each newline, and a trailing newline adds no empty last line, so lines.size()
// counts the file's lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

TEST_F(Settings, SavecfgWritesEveryLineInItsForm) {
  _console_process("bind W _forward");
  _console_process("seta color_scale 0.5");
  _console_process("/savecfg");
  EXPECT_EQ(last_log(), "Config saved into base\\config.cfg");
  const std::string text = test_tree::read("base/config.cfg");
  const auto lines = lines_of(text);
  // The indices below show the layout: 26 seta lines (0 to 25), 12 sets lines (26 to 37),
  // unbindall at 38, then the one bind.
  ASSERT_EQ(lines.size(), 26u + 12u + 1u + 1u);
  EXPECT_EQ(lines[0], "seta wnd_width 640");
  EXPECT_EQ(lines[20], "seta color_scale 0.5");
  EXPECT_EQ(lines[25], "seta alphatest 1");
  EXPECT_EQ(lines[26], "sets player_name \"default\"");
  EXPECT_EQ(lines[28], "sets renderer \"DirectX9\"");
  EXPECT_EQ(lines[37], "sets r_l_penalty \"100\"");
  EXPECT_EQ(lines[38], "unbindall");
  EXPECT_EQ(lines[39], "bind W \"_forward\"");
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(Settings, ConfigurationRunsBackIntoTheSameSettings) {
  _console_process("seta WND_WIDTH 800");  // names match in any case
  _console_process("seta 3 72");           // an index given as a number
  _console_process("sets renderer OpenGL_noshader");
  _console_process("sets player_name \"Kis Pista\"");
  _console_process("bind UpArrow _forward");
  _console_process("bind F5 \"/say hello\"");
  ASSERT_EQ(config_save(CONFIG_FILE), 1);
  const std::string first = test_tree::read("base/config.cfg");

  // Restarting the fixture throws away the values set above, so the checks after con_exec_file see
  // only what the file put back.
  TearDown();
  SetUp();
  test_tree::write("base/config.cfg", first);
  con_exec_file(CONFIG_FILE);
  EXPECT_EQ(setting(SET_WND_WIDTH), 800.0f);
  EXPECT_EQ(setting(SET_WND_REFRESH), 72.0f);
  EXPECT_STREQ(setting_text(STR_RENDERER), "OpenGL_noshader");
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "Kis Pista");
  EXPECT_EQ(action_keys[ACTION_FORWARD], 38);
  ASSERT_EQ(config_save(CONFIG_FILE), 1);
  // A second save matching the first byte for byte shows that save and exec keep the same form.
  EXPECT_EQ(test_tree::read("base/config.cfg"), first);
}

TEST_F(Settings, NamesThatAreNoSettingWarnAndChangeNothing) {
  // Index 26 is one past the last seta line, and -1 is below the first.
  for (const char* line : {"seta foo 5", "seta 26 5", "seta -1 5", "sets bar x", "sets 12 x", "toggle nothing"}) {
    _console_process(line);
    EXPECT_NE(last_log().find("There is no setting called"), std::string::npos) << line;
  }
  EXPECT_EQ(setting(SET_WND_WIDTH), 640.0f);
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "default");
  // With no value given, the command prints its usage and leaves wnd_width at 640.
  _console_process("seta wnd_width");
  EXPECT_EQ(last_log(), "Use: seta <id> <f val>");
  _console_process("toggle aa_lines");
  EXPECT_EQ(setting(SET_AA_LINES), 1.0f);
}

TEST_F(Settings, FailedWriteReportsAndKeepsTheOldFile) {
  test_tree::write("base/config.cfg", "seta wnd_width 1024\n");
  // A folder in the way of the new file makes the write fail.
  std::filesystem::create_directories("base/config.cfg.new/x");
  _console_process("/savecfg");
  EXPECT_EQ(last_log(), "^1Config could not be saved into base\\config.cfg");
  EXPECT_EQ(test_tree::read("base/config.cfg"), "seta wnd_width 1024\n");
}

}  // namespace
