#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "game/console/console_run.h"
#include "game/input/console_input.h"
#include "game/input/key_chars.h"
#include "game/tests/support/test_tree.h"

namespace {

using Keys = GameTree;

TEST_F(Keys, NamesByCode) {
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {0, "Unknown"},     {1, "LeftMouse"},      {4, "MiddleMouse"},  {5, "Undef_5"},
      {8, "Backspace"},   {13, "Enter"},         {17, "Ctrl"},        {21, "Kanji_21"},
      {27, "Esc"},        {32, "Space"},         {42, "OEM_42"},      {46, "Delete"},
      {48, "0"},          {57, "9"},             {58, "Undef_58"},    {65, "A"},
      {90, "Z"},          {94, "MouseWheelUp"},  {95, "MouseWheelDown"}, {96, "Num0"},
      {105, "Num9"},      {107, "KP_Plus"},      {112, "F1"},         {135, "F24"},
      {136, "Undef_136"}, {144, "NumLock"},      {186, "OEM_186"},    {193, "Undef_193"},
      {230, "OEM_230"},   {231, "Undef_231"},    {246, "Attn"},       {254, "OEMClear"},
      {255, "Undef_255"},
  };
  for (const auto& c : cases) {
    char name[255];
    keynames_get(c.code, name);
    EXPECT_STREQ(name, c.name) << c.code;
    EXPECT_EQ(keynames_index(c.name), c.code) << c.name;
  }
  EXPECT_EQ(keynames_index("esc"), 27);
  EXPECT_EQ(keynames_index("87"), 87);  // a code given as a number
  EXPECT_EQ(keynames_index("256"), -1);
  EXPECT_EQ(keynames_index("-1"), -1);
  EXPECT_EQ(keynames_index("NoSuchKey"), -1);
}

TEST_F(Keys, CharactersOfTheHungarianLayout) {
  const struct {
    int key, shift, alt;
    unsigned char c;
  } cases[] = {
      {65, 0, 0, 'a'},  {65, 1, 0, 'A'},  {86, 0, 1, '@'},  {81, 0, 1, '\\'}, {65, 0, 1, 0},
      {49, 1, 1, '\''}, {49, 0, 1, '~'},  {48, 1, 0, 0xA7}, {96, 0, 0, '0'},  {50, 1, 0, '"'},
      {186, 0, 0, 0xE9}, {219, 1, 0, 0xD5}, {220, 0, 1, 0xA4}, {222, 0, 1, 0xDF}, {32, 1, 1, ' '},
      {13, 0, 0, 0},    {112, 0, 0, 0},   {189, 0, 1, '*'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<unsigned char>(key_to_char(c.key, c.shift, c.alt)), c.c)
        << c.key << " shift " << c.shift << " alt " << c.alt;
}

TEST_F(Keys, BindingsAndActions) {
  _console_process("bind W _forward");
  EXPECT_STREQ(key_line('W'), "_forward");
  EXPECT_EQ(action_key(ACTION_FORWARD), 'W');
  _console_process("bind 83 \"/echo hi\"");  // a key given by its code
  EXPECT_STREQ(key_line(83), "/echo hi");

  // An action is on one key: binding another key to it moves it there, and
  // what the key runs changes apart from it. Unbinding its key leaves the
  // action on it: the car still drives with it, the key runs no line.
  _console_process("bind UpArrow _FORWARD");
  EXPECT_EQ(action_key(ACTION_FORWARD), keynames_index("UpArrow"));
  _console_process("bind UpArrow \"/echo up\"");
  EXPECT_EQ(action_key(ACTION_FORWARD), keynames_index("UpArrow"));
  _console_process("bind W _forward");
  _console_process("unbind W");
  EXPECT_STREQ(key_line('W'), "");
  EXPECT_EQ(action_key(ACTION_FORWARD), 'W');

  // Names that are no key and numbers outside the table change nothing.
  for (const char* line : {"bind 999 _forward", "bind Nokey _backward", "bind -3 x", "unbind 300"}) {
    _console_process(line);
    EXPECT_NE(last_log().find("no key called"), std::string::npos) << line;
  }
  EXPECT_EQ(action_key(ACTION_BACKWARD), 0);
  EXPECT_STREQ(key_line(0), "");

  _console_process("bind X _cameraprev");
  _console_process("unbindall");
  EXPECT_STREQ(key_line(83), "");
  EXPECT_EQ(action_key(ACTION_CAMERAPREV), 'X');  // as /unbind, it leaves the actions where they are
}

TEST_F(Keys, KeyPressRunsTheBindingAndMarksTheKey) {
  _console_process("bind F1 \"/com_showfps 0\"");
  screen.show_fps = 1;
  key_event(112);
  EXPECT_EQ(screen.show_fps, 0);
  EXPECT_EQ(input.keydown[112], 1);
  key_event(KEY_WHEEL_UP);  // empty binding: still marked
  EXPECT_EQ(input.keydown[KEY_WHEEL_UP], 1);

  // Codes outside the table run nothing and mark nothing, whatever mode is on.
  int before[KEY_COUNT];
  std::copy(std::begin(input.keydown), std::end(input.keydown), before);
  const std::string log_before = last_log();
  for (int mode = 0; mode < 3; mode++) {
    screen.console_open = mode == 1;
    input.text_input.active = mode == 2;
    input.text_input.strIndex = STR_PLAYER_NAME;
    input.text_input.maxLength = 30;
    for (int key : {300, -1, 256, KEY_COUNT * 4}) key_event(key);
  }
  EXPECT_TRUE(std::equal(std::begin(input.keydown), std::end(input.keydown), before));
  EXPECT_EQ(last_log(), log_before);
  EXPECT_STREQ(con_input_line(), "");
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "default");
  EXPECT_EQ(screen.show_fps, 0);
}

// The console and text fields type the character the layout gives a key (its
// character message), and key_to_char only for keys that come without one.
TEST_F(Keys, TypedCharactersComeFromTheCharacterMessages) {
  // A key with its character message: the message types, the key does not.
  auto press = [](int key, int character) {
    input.char_message_follows = character != 0;
    key_event(key);
    input.char_message_follows = 0;
    if (character) char_event(static_cast<unsigned char>(character));
  };
  screen.console_open = 1;
  press('Z', 'y');      // a US board's Y key... under a layout that says y
  press(0xBF, '/');     // the US slash key
  press('0', 0);        // a key without a character message: key_to_char
  press(16, 0);         // Shift
  press(0xC0, 0xF6);    // ö
  press(13, 13);        // Enter runs the line; its control character types nothing
  EXPECT_EQ(last_log(), "^3Unknown command: y/0\xF6");
  EXPECT_STREQ(con_input_line(), "");

  // The key that opens the console does not type its character into it.
  screen.console_open = 0;
  _console_process("bind OEM_192 /toggleconsole");
  press(0xC0, '`');
  EXPECT_EQ(screen.console_open, 1);
  EXPECT_STREQ(con_input_line(), "");
  char_event('x');  // no key press went to the console before it
  EXPECT_STREQ(con_input_line(), "");

  // A text field takes the characters the same way, up to its length.
  screen.console_open = 0;
  input.text_input = {};
  input.text_input.active = 1;
  input.text_input.strIndex = STR_PLAYER_NAME;
  input.text_input.maxLength = 4;
  press(46, 0);  // Delete empties it
  for (int c : {'J', 'o', '"', 'e', '!'}) press('A', c);
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "Jo\"e");
}

// A bound action runs nothing; a line that only looks like one is reported.
TEST_F(Keys, ActionLinesRunNothingAndTyposAreReported) {
  _console_process("bind W _forward");
  const std::string before = last_log();
  key_event('W');
  EXPECT_EQ(input.keydown['W'], 1);
  EXPECT_EQ(last_log(), before);
  test_tree::write("script.cfg", "_forward\n_FORWARD now\n");
  con_exec_file("script.cfg");
  EXPECT_EQ(last_log(), before);
  test_tree::write("script.cfg", "_forwrad\n");
  con_exec_file("script.cfg");
  EXPECT_EQ(last_log(), "^3Unknown command: _forwrad");
}

TEST_F(Keys, CaptureForTheMenus) {
  _console_process("bind W _forward");
  struct {
    const char* what;
    int key;
    const char* w_binding;
    const char* key_binding;
    int action_key;
    const char* reason;  // shown on the page
    int still_capturing;  // a refused key leaves the prompt waiting for another
  } cases[] = {
      {"a free key takes the action's binding over", 'I', "", "_forward", 'I', "", 0},
      {"Esc cancels", KEY_ESCAPE, "_forward", "", 'W', "", 0},
      {"the action's own key keeps it", 'W', "_forward", "_forward", 'W', "", 0},
      {"a key that runs a line is refused", 'S', "_forward", "/echo s", 'W',
       "^1S is not taken:\xA4^7it already runs /echo s", 1},
      {"a key of another action is refused", 'C', "_forward", "_cameranext", 'W',
       "^1C is not taken:\xA4^7it is already Next camera.", 1},
  };
  for (const auto& c : cases) {
    key_unbind_all();
    _console_process("bind W _forward");
    _console_process("bind S \"/echo s\"");
    _console_process("bind C _cameranext");
    input.key_input.active = 1;
    input.key_input.action = ACTION_FORWARD;
    key_event(c.key);
    EXPECT_EQ(input.key_input.active, c.still_capturing) << c.what;
    EXPECT_STREQ(key_line('W'), c.w_binding) << c.what;
    EXPECT_STREQ(key_line(c.key), c.key_binding) << c.what;
    EXPECT_EQ(action_key(ACTION_FORWARD), c.action_key) << c.what;
    EXPECT_EQ(input.keydown[c.key], 0) << c.what;  // a captured key runs nothing
    EXPECT_STREQ(key_refusal(), c.reason) << c.what;
  }
  // After a refusal Esc ends the prompt, and only the prompt: the old key
  // stays and Esc reaches nothing else (the page stays open).
  key_event(KEY_ESCAPE);
  EXPECT_EQ(input.key_input.active, 0);
  EXPECT_STREQ(key_refusal(), "");
  EXPECT_EQ(input.keydown[KEY_ESCAPE], 0);
  EXPECT_EQ(action_key(ACTION_FORWARD), 'W');
}

TEST_F(Keys, AfterARefusalTheNextFreeKeyIsTaken) {
  _console_process("bind W _forward");
  _console_process("bind C _cameranext");
  input.key_input.active = 1;
  input.key_input.action = ACTION_FORWARD;
  key_event('C');
  EXPECT_STRNE(key_refusal(), "");
  key_event('I');
  EXPECT_EQ(input.key_input.active, 0);
  EXPECT_STREQ(key_refusal(), "");
  EXPECT_EQ(action_key(ACTION_FORWARD), 'I');
  EXPECT_STREQ(key_line('I'), "_forward");
  EXPECT_STREQ(key_line('C'), "_cameranext");
  EXPECT_EQ(input.keydown['I'], 0);
}

TEST_F(Keys, CaptureForAnActionWithoutBindingKeepsIt) {
  input.key_input.active = 1;
  input.key_input.action = ACTION_SHIFTUP;
  key_event('Q');
  EXPECT_EQ(action_key(ACTION_SHIFTUP), 'Q');
  EXPECT_STREQ(key_line('Q'), "_shiftup");  // written by /savecfg, kept on restart
  EXPECT_EQ(config_save(CONFIG_FILE), 1);
  EXPECT_NE(test_tree::read("base/config.cfg").find("bind Q \"_shiftup\"\n"), std::string::npos);
}

TEST_F(Keys, TextEntryIntoAStringSetting) {
  input.text_input.active = 1;
  input.text_input.strIndex = STR_PLAYER_NAME;
  input.text_input.maxLength = 9;
  snprintf(input.text_input.text, sizeof input.text_input.text, "%s", "default");
  key_event(8);  // backspace
  key_event('S');
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "defauls");
  for (int i = 0; i < 5; i++) key_event('X');
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "defaulsxx");  // maxLength 9
  key_event(KEY_ESCAPE);
  EXPECT_EQ(input.text_input.active, 0);
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "default");

  // A length larger than the field is held to what the setting can take.
  input.text_input.active = 1;
  input.text_input.maxLength = 100000;
  for (int i = 0; i < 300; i++) key_event('A');
  EXPECT_EQ(strlen(setting_text(STR_PLAYER_NAME)), 254u);
  key_event(46);
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "");
  key_event(13);
  EXPECT_EQ(input.text_input.active, 0);

  // An index outside the list ends the edit without touching anything.
  input.text_input.active = 1;
  input.text_input.strIndex = 99;
  key_event('A');
  EXPECT_EQ(input.text_input.active, 0);
}

}  // namespace
