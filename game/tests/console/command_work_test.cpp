// The work of one command, counted: what amplifies (scripts run again, the
// tail of an over-long line, the same thing built again) stops at its bound
// with one warning that names the file; what the player wrote runs whole
// however long it is. Verdicts are counts.
#include <gtest/gtest.h>

#include <string>

#include "game/console/command_budget.h"
#include "game/console/console_run.h"
#include "game/console/startup_wait.h"
#include "game/input/keys.h"
#include "game/tests/support/log_lines.h"
#include "game/tests/support/test_tree.h"

namespace {

using CommandWork = GameTree;

std::string stop_warning(const std::string& command, const std::string& why, const std::string& file) {
  return "^3Warning! \"" + command + "\" takes more work than one command may: " + why + " (stopped in " + file +
         "); the rest of it is not run.";
}

// A script that runs itself twenty times over asks for 20^8 files within the
// nesting limit. The command that starts it, typed or on a key, stops once
// it has opened the file again a few times more than it opened new files,
// with one warning naming the file; the depth warning comes once too.
TEST_F(CommandWork, AScriptThatFansOutStopsWhenItRunsTheSameScriptsAgain) {
  std::string fan;
  for (int i = 0; i < 20; i++) fan += "/exec fan.cfg\n";
  test_tree::write("fan.cfg", fan);
  _console_process("bind K \"/exec fan.cfg\"");
  for (const char* how : {"typed", "key"}) {
    SCOPED_TRACE(how);
    clear_log();
    if (std::string(how) == "typed") console_run("/exec fan.cfg");
    else key_event('K');
    const command_counts c = command_budget_counts();
    EXPECT_EQ(c.files, 1 + COMMAND_FILES_AGAIN_EXTRA + 2);  // the last one passed the bound
    EXPECT_EQ(c.files_again, c.files - 1);
    EXPECT_LT(c.lines, 20 * c.files);
    EXPECT_EQ(lines_saying(stop_warning("/exec fan.cfg", "it runs the same scripts again and again", "fan.cfg")),
              1);
    EXPECT_EQ(lines_containing("nested too deep"), 1);
    // The next command has counts of its own.
    console_run("/echo after");
    EXPECT_EQ(command_budget_counts().lines, 1);
    EXPECT_EQ(last_log(), "after");
  }
}

// Other spellings of its name are the same script: one that runs itself
// under a new spelling on each line stops at the same bound.
TEST_F(CommandWork, AScriptRunUnderOtherSpellingsOfItsNameIsTheSameScript) {
  std::string fan;
  for (int i = 0; i < 20; i++) fan += "/exec " + std::string(i % 2 ? "./" : "") + std::string(i, '\\') + "FAN.cfg\n";
  test_tree::write("fan.cfg", fan);
  clear_log();
  console_run("/exec fan.cfg");
  const command_counts c = command_budget_counts();
  EXPECT_EQ(c.files, 1 + COMMAND_FILES_AGAIN_EXTRA + 2);
  EXPECT_EQ(c.files_again, c.files - 1);
  EXPECT_EQ(lines_containing("it runs the same scripts again and again"), 1);
}

// Which spellings name one file, for scripts and for the things a race
// builds: case, either slash, doubled slashes, "." and a folder left again
// with ".." lead to the same file; another folder or name does not.
TEST_F(CommandWork, SpellingsOfOneFileCountAsThatFileAndNoOther) {
  const struct {
    const char *first, *second;
    bool same;
  } cases[] = {
      {"fan.cfg", "FAN.CFG", true},
      {"scripts\\fan.cfg", "Scripts/Fan.cfg", true},
      {"scripts\\fan.cfg", "scripts\\\\/fan.cfg", true},
      {"fan.cfg", ".\\fan.cfg", true},
      {"scripts\\fan.cfg", "scripts\\.\\.\\fan.cfg", true},
      {"fan.cfg", "scripts\\..\\fan.cfg", true},
      {"a\\fan.cfg", "a\\b\\c\\..\\..\\fan.cfg", true},
      {"fan.cfg", "scripts\\fan.cfg", false},
      {"fan.cfg", "..\\fan.cfg", false},
      {"fan.cfg", "fan.cfg.", false},
      {"a\\fan.cfg", "b\\fan.cfg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    command_scope scope("spellings");
    { command_file first(c.first); }
    { command_file second(c.second); }
    command_budget_build("skybox", c.first);
    command_budget_build("skybox", c.second);
    const command_counts counts = command_budget_counts();
    EXPECT_EQ(counts.files_again, c.same ? 1 : 0);
    EXPECT_EQ(counts.builds_again, c.same ? 1 : 0);
  }
}

// A script that runs itself once, with many lines after: its lines run again
// at each level, and the command stops where those run again outnumber the
// lines run once by the bound.
TEST_F(CommandWork, AScriptOfManyLinesNestedStopsAtTheLinesRunAgain) {
  constexpr long long kLines = 20000;
  std::string deep = "/exec deep.cfg\n";
  deep.append(kLines, '\n');
  deep += "/echo \"end of a level\"\n";
  test_tree::write("deep.cfg", deep);
  clear_log();
  console_run("/exec deep.cfg");
  // The deepest level finishes first, and only the outermost runs its lines
  // once: three levels of kLines + 2 lines fit within the bound, a fourth
  // does not.
  EXPECT_EQ(lines_saying("end of a level"), 3);
  EXPECT_EQ(lines_containing("it runs the same lines again and again (stopped in deep.cfg)"), 1);
  const command_counts c = command_budget_counts();
  EXPECT_EQ(c.lines_again, c.lines - c.lines_again + COMMAND_LINES_AGAIN_EXTRA + 1);
}

// Work in proportion to the text runs whole: a flat list of 10 000 scripts,
// one small script run many times by a longer list, a long script, lines past
// the line limit now and then, the same object missing on every line.
TEST_F(CommandWork, WhatThePlayerWroteRunsWholeHoweverLong) {
  std::string list;
  for (int i = 0; i < 10000; i++) {
    test_tree::write("s/" + std::to_string(i) + ".cfg", "/echo s" + std::to_string(i) + "\n");
    list += "/exec s\\" + std::to_string(i) + ".cfg\n";
  }
  test_tree::write("list.cfg", list);
  std::string twice;
  for (int i = 0; i < 100; i++) twice += "/exec s\\0.cfg\n/exec s\\" + std::to_string(i) + ".cfg\n";
  test_tree::write("twice.cfg", twice);
  std::string echoes;
  for (int i = 0; i < 300000; i++) echoes += "/echo " + std::to_string(i) + "\n";
  test_tree::write("long.cfg", echoes);
  std::string cut;
  for (int i = 0; i < 100; i++) cut += "/echo " + std::string(6000, 'x') + "\n";
  test_tree::write("cut.cfg", cut + "/echo end\n");
  const struct {
    const char* command;
    long long files, lines;
    const char* last;
  } cases[] = {
      {"/exec list.cfg", 10001, 20001, "s9999"},
      {"/exec twice.cfg", 201, 401, "s99"},
      {"/exec long.cfg", 1, 300001, "299999"},
      {"/exec cut.cfg", 1, 102, "end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    clear_log();
    console_run(c.command);
    EXPECT_EQ(lines_containing("takes more work"), 0);
    EXPECT_EQ(command_budget_counts().files, c.files);
    EXPECT_EQ(command_budget_counts().lines, c.lines);
    EXPECT_EQ(last_log(), c.last);
  }
}

// A line that runs on for ever is read only to the bound of what a command
// may pass over, a block at a time; the warning names the file.
TEST_F(CommandWork, ALineThatRunsOnIsPassedOverOnlyToTheBound) {
  test_tree::write("on.cfg", "/echo first\n/echo " + std::string(COMMAND_PASSED_OVER_MAX + (4 << 20), 'y') +
                                 "\n/echo after\n");
  clear_log();
  console_run("/exec on.cfg");
  const char* why = "its over-long lines run on for more than 16 MiB past their limit";
  EXPECT_EQ(lines_saying(stop_warning("/exec on.cfg", why, "on.cfg")), 1);
  EXPECT_EQ(lines_saying("first"), 1);
  EXPECT_EQ(lines_saying("after"), 0);
  const command_counts c = command_budget_counts();
  EXPECT_GT(c.passed_over, COMMAND_PASSED_OVER_MAX);
  EXPECT_LE(c.bytes, COMMAND_PASSED_OVER_MAX + 2 * (64 << 10));
}

// At start-up the configuration and the command line are each a command of
// their own: what each runs after the start counts on its own, and a stop
// names the command it came from.
TEST_F(CommandWork, TheConfigurationAndTheCommandLineEachCountTheirOwnWork) {
  test_tree::write("small.cfg", "/echo small\n");
  std::string sixty;
  for (int i = 0; i < 60; i++) sixty += "/exec small.cfg\n";
  test_tree::write("config.cfg", "/com_showfps 0\n" + sixty);  // the first line waits, and the rest after it
  test_tree::write("line.cfg", sixty + "/echo \"command line\"\n");
  std::string fan;
  for (int i = 0; i < 20; i++) fan += "/exec fan.cfg\n";
  test_tree::write("fan.cfg", fan);

  // Sixty runs of one small script each: together they would pass the bound.
  clear_log();
  startup_wait_begin();
  con_exec_file("config.cfg");
  console_run("/exec line.cfg");
  EXPECT_EQ(lines_saying("small"), 0);
  startup_wait_end();
  EXPECT_EQ(lines_saying("small"), 120);
  EXPECT_EQ(last_log(), "command line");
  EXPECT_EQ(lines_containing("takes more work"), 0);

  // A fan-out in the configuration stops there, named, and the command line
  // still runs.
  test_tree::write("config.cfg", "/com_showfps 0\n/exec fan.cfg\n");
  clear_log();
  startup_wait_begin();
  con_exec_file("config.cfg");
  console_run("/exec line.cfg");
  startup_wait_end();
  EXPECT_EQ(lines_saying(stop_warning("config.cfg", "it runs the same scripts again and again", "fan.cfg")), 1);
  EXPECT_EQ(last_log(), "command line");
}

}  // namespace
