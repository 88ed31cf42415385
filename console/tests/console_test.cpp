#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "common/tests/kept_lines.h"
#include "console/console_exports.h"
#include "console/preflist.h"

namespace {

std::vector<con_args> calls;
std::vector<std::string> printed;

void record(con_args a) { calls.push_back(a); }

constexpr auto& print = keep_line<printed>;

// A handler that runs the rest of its argument as a further console line.
void nest(con_args a) {
  calls.push_back(a);
  if (a.argc >= 1) _console_process(a.tokens[1]);
}

const con_command echo_cmd{"/echo", record};
const con_command seta_cmd{"/seta", record};
const con_command nest_cmd{"/nest", nest};

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    printed.clear();
    _console_setOutput(print);
    _console_init();
    _console_addCmd(&echo_cmd);
    _console_addCmd(&seta_cmd);
    _console_addCmd(&nest_cmd);
  }
};

struct ParseCase {
  const char* line;
  std::vector<std::string> words;  // token 0 first
};

TEST_F(Console, SplitsWordsQuotesAndLineEnds) {
  const ParseCase cases[] = {
      {"/echo hello", {"/echo", "hello"}},
      {"echo hello", {"echo", "hello"}},  // the slash is optional
      {"  /ECHO   a  b ", {"/ECHO", "a", "b"}},
      {"/echo \"two words\" x", {"/echo", "two words", "x"}},
      {"/echo \"unclosed group keeps  blanks", {"/echo", "unclosed group keeps  blanks"}},
      {"seta wnd_width 800\r\n", {"seta", "wnd_width", "800"}},
      {"/echo\t\"\"", {"/echo", ""}},
      {"/echo a\"b c\"d", {"/echo", "ab cd"}},
      // Inside a group two quotes are one quote character.
      {"/echo \"Jo\"\"e\" x", {"/echo", "Jo\"e", "x"}},
      {"/echo \"\"\"\"", {"/echo", "\""}},
      {"/echo \"say \"\"hi\"\"\"", {"/echo", "say \"hi\""}},
      {"/echo \"\" \"\"", {"/echo", "", ""}},
  };
  for (const ParseCase& c : cases) {
    calls.clear();
    _console_process(c.line);
    ASSERT_EQ(calls.size(), 1u) << c.line;
    EXPECT_EQ(calls[0].argc, static_cast<int>(c.words.size()) - 1) << c.line;
    for (size_t i = 0; i < c.words.size(); i++) EXPECT_EQ(calls[0].tokens[i], c.words[i]) << c.line;
  }
}

TEST_F(Console, KeepsSixteenArgumentsAndCutsLongWords) {
  std::string line = "/echo";
  for (int i = 1; i <= 20; i++) line += " w" + std::to_string(i);
  _console_process(line.c_str());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argc, 16);
  EXPECT_STREQ(calls[0].tokens[16], "w16");

  calls.clear();
  std::string long_word(400, 'x');
  _console_process(("/echo " + long_word + " next").c_str());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(std::string(calls[0].tokens[1]), std::string(254, 'x'));
  EXPECT_STREQ(calls[0].tokens[2], "next");
}

TEST_F(Console, UnknownLinesRunNothing) {
  _console_process("");
  _console_process("   \r\n");
  _console_process(nullptr);
  EXPECT_TRUE(printed.empty());
  // Any word that names no command is reported, one that starts with an
  // underscore too (the game keeps its actions from the console itself).
  _console_process("/nosuch %s%n");
  _console_process("_forwrad");
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], "^3Unknown command: /nosuch");
  EXPECT_EQ(printed[1], "^3Unknown command: _forwrad");
  EXPECT_TRUE(calls.empty());
}

TEST_F(Console, HandlersMayRunFurtherLines) {
  _console_process("/nest \"/echo inner words\"");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_STREQ(calls[0].tokens[1], "/echo inner words");  // outer arguments intact
  EXPECT_STREQ(calls[1].tokens[1], "inner");
  EXPECT_EQ(calls[1].argc, 2);
}

// A line that runs itself stops at the nesting limit with a warning.
void recurse(con_args) { _console_process("/self"); }
const con_command self_cmd{"/self", recurse};

TEST_F(Console, EndlessNestingStopsWithAWarning) {
  _console_addCmd(&self_cmd);
  _console_process("/self");
  ASSERT_FALSE(printed.empty());
  EXPECT_NE(printed.back().find("nested too deep"), std::string::npos);
}

// The built library, as the game loads it from base\: the six procedures the
// game binds by name, and the version word of console library 1.0.0.0.
TEST_F(Console, BuiltLibraryExportsWhatTheGameBinds) {
  void* lib = dlopen(MOX_GAME_DIR "/base/console_mox2.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"_console_getVersion", "_console_init", "_console_addCmd", "_console_process",
                           "_console_setOutput", "_console_setlists"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  auto version = reinterpret_cast<con_getVersion_proc>(dlsym(lib, "_console_getVersion"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version(), 0xC0FD1000u);
  dlclose(lib);
}

TEST_F(Console, RejectsBrokenEntries) {
  const con_command no_handler{"/x", nullptr};
  EXPECT_EQ(_console_addCmd(&no_handler), 0);
  EXPECT_EQ(_console_addCmd(nullptr), 0);
}

}  // namespace

// "$name" words take the value of the setting of that name, as one word.
TEST(ConsoleSettings, DollarWordsTakeTheValueOfASetting) {
  calls.clear();
  _console_init();
  _console_addCmd(&echo_cmd);
  preflist numeric{}, strings{};
  preflist_create(numeric, 1);
  preflist_set(numeric, 0, "snd_volume", 42.5f);
  preflist_create_strings(strings, 2);
  preflist_define_string(strings, 0, "lastrace", "hill climb");
  preflist_define_string(strings, 1, "player_name", "a \"quoted\" /quit");
  _console_setlists(&numeric, &strings);
  _console_process("/echo $LASTRACE $snd_volume $nosuch $ x$lastrace $player_name");
  ASSERT_EQ(calls.size(), 1u);
  const std::vector<std::string> words = {"/echo", "hill climb", "42.5", "$nosuch", "$", "x$lastrace",
                                          "a \"quoted\" /quit"};
  EXPECT_EQ(calls[0].argc, static_cast<int>(words.size()) - 1);
  for (size_t i = 0; i < words.size(); i++) EXPECT_EQ(calls[0].tokens[i], words[i]);
  _console_setlists(nullptr, nullptr);
  free(numeric.names);
  free(numeric.values);
  free(strings.names);
  free(strings.strings);
}
