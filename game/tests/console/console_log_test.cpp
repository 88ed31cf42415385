#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "common/tests/full_disk.h"
#include "game/console/console_run.h"
#include "game/console/script_file.h"
#include "game/input/console_input.h"
#include "game/tests/support/log_lines.h"
#include "game/tests/support/test_tree.h"

namespace {

using ConsoleLog = GameTree;

void type(const char* text) {
  for (const char* c = text; *c; c++) {
    const char u = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    con_input_char(*c == ' ' ? 32 : u, 0, 0);
  }
}

TEST_F(ConsoleLog, KeepsTheNewest1024LinesCut) {
  for (int i = 1; i <= 1030; i++) con_printf("line %d", i);
  EXPECT_STREQ(con_log_line(0), "line 7");
  EXPECT_STREQ(con_log_line(1023), "line 1030");
  EXPECT_STREQ(con_log_line(998), "line 1005");
  con_printf("%s", std::string(600, 'x').c_str());
  EXPECT_EQ(strlen(con_log_line(1023)), 254u);
}

TEST_F(ConsoleLog, InputLineKeys) {
  screen.console_open = 1;
  screen.console_scroll = CONSOLE_SCROLL_END;
  con_input_char(34, 0, 0);  // PageDown at the end stays
  EXPECT_EQ(screen.console_scroll, CONSOLE_SCROLL_END);
  con_input_char(36, 0, 0);  // Home
  con_input_char(33, 0, 0);  // PageUp at 0 stays
  EXPECT_EQ(screen.console_scroll, 0);
  con_input_char(35, 0, 0);
  EXPECT_EQ(screen.console_scroll, CONSOLE_SCROLL_END);

  for (int i = 0; i < 70; i++) con_input_char('A', 0, 0);
  EXPECT_EQ(strlen(con_input_line()), 63u);  // a 64th character is ignored
  con_input_char(46, 0, 0);
  EXPECT_STREQ(con_input_line(), "");

  type("echo hi");
  con_input_char(8, 0, 0);
  con_input_char('O', 0, 0);
  con_input_char(13, 0, 0);
  EXPECT_STREQ(con_log_line(1022), "echo ho");  // the typed line, as text
  EXPECT_STREQ(con_log_line(1023), "ho");       // what the command printed
  EXPECT_STREQ(con_input_line(), "");
  con_input_char(38, 0, 0);  // Up brings the line back
  EXPECT_STREQ(con_input_line(), "echo ho");

  con_input_char(9, 0, 0);  // Tab closes the console
  EXPECT_EQ(screen.console_open, 0);
}

TEST_F(ConsoleLog, TypedPercentSignsAreText) {
  screen.console_open = 1;
  con_input_char(46, 0, 0);  // start from an empty line
  con_input_char(53, 1, 0);  // %
  con_input_char('S', 0, 0);
  con_input_char(53, 1, 0);
  con_input_char('S', 0, 0);
  con_input_char(13, 0, 0);
  EXPECT_STREQ(con_log_line(1022), "%s%s");
  _console_process("/echo %n%s%x");
  EXPECT_EQ(last_log(), "%n%s%x");
}

TEST_F(ConsoleLog, ScriptsRunLineByLineAndStopWhenNestedTooDeep) {
  test_tree::write("scripts/a.cfg", "/echo one\r\n/com_showfps 0\n\n/echo \"two words\"\n");
  screen.show_fps = 1;
  _console_process("/exec scripts\\A.CFG");
  EXPECT_EQ(screen.show_fps, 0);
  EXPECT_EQ(last_log(), "two words");

  test_tree::write("self.cfg", "/echo again\n/exec self.cfg\n");
  _console_process("/exec self.cfg");
  int runs = 0;
  for (int i = 0; i < LOG_LINES; i++) runs += std::string(con_log_line(i)) == "again";
  EXPECT_EQ(runs, EXEC_MAX_DEPTH);
  EXPECT_NE(last_log().find("nested too deep"), std::string::npos);

  _console_process("/exec");
  EXPECT_EQ(last_log(), "Use: exec <filename>");
}

// Scripts are read a block at a time: lines across the blocks' edges come
// whole, CR, LF and CRLF end lines (a CRLF split by a block's edge too) and a
// last line without its end is read, as the pack library reads them, and a
// line past 4095 characters is cut there, told with the file and the line.
TEST_F(ConsoleLog, ScriptLinesComeWholeAcrossBlocks) {
  std::string across;
  while (across.size() < 2 * script_file::BLOCK_BYTES + 100) across += "seta snd_volume 5\n";
  // Comment lines whose last CR is the first block's last byte.
  std::string split_pair;
  int split_lines = 0;
  for (; split_pair.size() + 104 < script_file::BLOCK_BYTES; split_lines++) split_pair += "//" + std::string(100, '-') + "\r\n";
  split_pair += std::string(script_file::BLOCK_BYTES - 1 - split_pair.size(), '/') + "\r\n";
  split_lines++;
  const std::string over_long = "/echo " + std::string(5000, 'x');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> said;  // the log's last lines
  } cases[] = {
      {"lines across blocks", across + "/echo end", {"end"}},
      {"CRLF and no last feed", "/echo a\r\n\r\n/echo b", {"a", "b"}},
      {"CR alone and mixed", "/echo a\r\r/echo b\n/echo c\r", {"a", "b", "c"}},
      {"a UTF-8 byte-order mark before the first line", "\xEF\xBB\xBF/echo a\r\n/echo b", {"a", "b"}},
      {"a line whose words lie beyond a thousand characters",
       "/echo" + std::string(1200, ' ') + "far\n/echo after", {"far", "after"}},
      {"an over-long line",
       "/echo a\r" + over_long + "\n/echo after",
       {"a", "ERROR: Line too long, cut at 4095 characters: line 2 of lines.cfg.", std::string(254, 'x'), "after"}},
      {"CRLF split by the blocks' edge", split_pair + over_long + "\r/echo after",
       {"ERROR: Line too long, cut at 4095 characters: line " + std::to_string(split_lines + 1) + " of lines.cfg.",
        std::string(254, 'x'), "after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_tree::write("lines.cfg", c.text);
    clear_log();
    EXPECT_TRUE(con_exec_file("lines.cfg"));
    for (size_t i = 0; i < c.said.size(); i++)
      EXPECT_EQ(con_log_line(LOG_LINES - static_cast<int>(c.said.size() - i)), c.said[i]);
    EXPECT_EQ(lines_containing("Warning"), 0);
  }
}

// A script that is missing or refused says so, and a FIFO is not opened.
TEST_F(ConsoleLog, AScriptThatCannotBeReadSaysWhy) {
  ASSERT_EQ(::mkfifo("pipe.cfg", 0644), 0);
  std::filesystem::create_directories("folder.cfg");
  const struct {
    const char* line;
    const char* said;
  } cases[] = {{"/exec missing.cfg", "^3Warning! Script missing.cfg not run: not found."},
               {"/exec pipe.cfg", "^3Warning! Script pipe.cfg not run: it is a FIFO, not a file."},
               {"/exec folder.cfg", "^3Warning! Script folder.cfg not run: it is a folder, not a file."},
               {"/exec ..\\x.cfg",
                "^3Warning! Script ..\\x.cfg not run: the path leaves the game folder or is too long."}};
  for (const auto& c : cases) {
    console_run(c.line);
    EXPECT_EQ(last_log(), c.said);
  }
}

TEST_F(ConsoleLog, LogconsoleWritesFromTheOldestLine) {
  con_printf("first");
  con_printf("^3second %d", 2);
  _console_process("/logconsole");
  const std::string text = test_tree::read("console.log");
  EXPECT_EQ(text.substr(text.size() - 17), "first\n^3second 2\n");
}

TEST_F(ConsoleLog, AFailedWriteKeepsTheOldLogAndSaysWhy) {
  test_tree::write("console.log", "the old log\n");
  for (int i = 0; i < 100; i++) con_printf("line %d", i);
  {
    full_disk full(64);
    _console_process("/logconsole");
  }
  EXPECT_EQ(last_log(), "^1The console log could not be written into console.log: File too large");
  EXPECT_EQ(test_tree::read("console.log"), "the old log\n");
}

// The log keeps its lines in a ring: twice round it, the oldest line is
// still line 0 and the file still starts with it.
TEST_F(ConsoleLog, TwiceRoundTheLogTheOldestLineStillComesFirst) {
  for (int i = 1; i <= 2 * LOG_LINES + 5; i++) con_printf("n %d", i);
  EXPECT_STREQ(con_log_line(0), "n 1030");
  EXPECT_STREQ(con_log_line(CONSOLE_SCROLL_END), "n 2028");
  EXPECT_STREQ(con_log_line(LOG_LINES - 1), "n 2053");
  EXPECT_STREQ(con_log_line(LOG_LINES), "");
  _console_process("/logconsole");
  std::istringstream lines(test_tree::read("console.log"));
  std::vector<std::string> saved;
  for (std::string line; std::getline(lines, line);) saved.push_back(line);
  ASSERT_EQ(saved.size(), static_cast<size_t>(LOG_LINES));
  EXPECT_EQ(saved.front(), "n 1030");
  EXPECT_EQ(saved.back(), "n 2053");
}

// /logconsole writes byte for byte what a log that shifts every line up one
// place would hold: compared with such a log at several fillings, with empty
// lines, cut lines and percent signs among them.
TEST_F(ConsoleLog, LogconsoleMatchesAShiftingLogByteForByte) {
  for (int filled : {1, 5, 1023, 1024, 1030, 2 * LOG_LINES + 7}) {
    SCOPED_TRACE(filled);
    std::deque<std::string> shifting(LOG_LINES, "");
    for (int i = 0; i < LOG_LINES; i++) con_printf("%s", "");  // as at start: all empty
    for (int i = 0; i < filled; i++) {
      std::string text = i % 7 == 3 ? "" : "line " + std::to_string(i) + " 100%";
      if (i % 11 == 5) text += std::string(300, 'w');
      con_printf("%s", text.c_str());
      shifting.pop_front();
      shifting.push_back(text.substr(0, 254));
    }
    for (int i = 0; i < LOG_LINES; i++) ASSERT_EQ(con_log_line(i), shifting[i]) << i;
    std::string expected;
    size_t first = 0;
    while (first < shifting.size() && shifting[first].empty()) first++;
    for (size_t i = first; i < shifting.size(); i++) expected += shifting[i] + "\n";
    test_tree::write("console.log", "stale");
    _console_process("/logconsole");
    EXPECT_EQ(test_tree::read("console.log"), expected);
  }
}

}  // namespace
