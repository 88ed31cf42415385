#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "common/file_read.h"
#include "common/tests/full_disk.h"
#include "game/console/console_run.h"
#include "game/menus/host_procs.h"
#include "game/tests/support/log_lines.h"
#include "game/tests/support/test_tree.h"

namespace {

class Settings : public GameTree {
 protected:
  // The configuration as the game writes it on leaving.
  static std::string saved_config() {
    EXPECT_EQ(config_save(CONFIG_FILE), 1);
    return test_tree::read("base/config.cfg");
  }
  // Runs `text` as the saved configuration, as start-up does.
  static void run_config(const std::string& text) {
    test_tree::write("base/config.cfg", text);
    con_exec_file(CONFIG_FILE);
  }
  // The game starts over with every setting at its default, then reads `text`.
  void restart_with(const std::string& text) {
    TearDown();
    SetUp();
    run_config(text);
  }
};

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
  const std::string first = saved_config();
  restart_with(first);
  EXPECT_EQ(setting(SET_WND_WIDTH), 800.0f);
  EXPECT_EQ(setting(SET_WND_REFRESH), 72.0f);
  EXPECT_STREQ(setting_text(STR_RENDERER), "OpenGL_noshader");
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "Kis Pista");
  EXPECT_EQ(action_key(ACTION_FORWARD), 38);
  EXPECT_EQ(saved_config(), first);
}

TEST_F(Settings, NamesThatAreNoSettingWarnAndChangeNothing) {
  for (const char* line : {"seta foo 5", "seta 26 5", "seta -1 5", "sets bar x", "sets 12 x", "toggle nothing"}) {
    _console_process(line);
    EXPECT_NE(last_log().find("There is no setting called"), std::string::npos) << line;
  }
  EXPECT_EQ(setting(SET_WND_WIDTH), 640.0f);
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "default");
  _console_process("seta wnd_width");
  EXPECT_EQ(last_log(), "Use: seta <id> <f val>");
  _console_process("toggle aa_lines");
  EXPECT_EQ(setting(SET_AA_LINES), 1.0f);
}

// Values a setting does not take are refused with a warning that names the
// setting, what was typed and the value it keeps.
TEST_F(Settings, NumbersOutsideASettingsRangeAreRefused) {
  const struct {
    const char* line;
    numeric_setting setting;
    float after;
    const char* log;  // empty: no warning
  } cases[] = {
      {"seta wnd_height nan", SET_WND_HEIGHT, 480,
       "^3Warning! wnd_height takes whole numbers from 200 to 4320, not nan; it stays 480."},
      {"seta aniso_acc 1e40", SET_ANISO_ACC, 0,
       "^3Warning! aniso_acc takes whole numbers from 0 to 16, not 1e40; it stays 0."},
      {"seta wnd_width 100000", SET_WND_WIDTH, 640,
       "^3Warning! wnd_width takes whole numbers from 320 to 7680, not 100000; it stays 640."},
      {"seta wnd_height -5", SET_WND_HEIGHT, 480,
       "^3Warning! wnd_height takes whole numbers from 200 to 4320, not -5; it stays 480."},
      {"seta snd_volume 150", SET_SND_VOLUME, 100,
       "^3Warning! snd_volume takes values from 0 to 100, not 150; it stays 100."},
      {"seta snd_volume -inf", SET_SND_VOLUME, 100,
       "^3Warning! snd_volume takes values from 0 to 100, not -inf; it stays 100."},
      {"seta wnd_width 800x", SET_WND_WIDTH, 640, "^3Warning! \"800x\" is no number; wnd_width stays 640."},
      {"seta wnd_width \"\"", SET_WND_WIDTH, 640, "^3Warning! \"\" is no number; wnd_width stays 640."},
      {"toggle wnd_width", SET_WND_WIDTH, 640,
       "^3Warning! wnd_width takes whole numbers from 320 to 7680, not 0; it stays 640."},
      {"seta snd_volume 55.5", SET_SND_VOLUME, 55.5f, ""},
      // Fractions, as the menu gauges write them: the nearest whole number.
      {"seta aniso_acc 5.500000", SET_ANISO_ACC, 6, ""},
      {"seta aniso_acc 5.400000", SET_ANISO_ACC, 5, ""},
      {"seta filter_min 2.0", SET_FILTER_MIN, 2, ""},
      {"seta wnd_depth 31.999", SET_WND_DEPTH, 32, ""},
      {"seta aniso_acc 16.400000", SET_ANISO_ACC, 5,
       "^3Warning! aniso_acc takes whole numbers from 0 to 16, not 16.400000; it stays 5."},
      {"seta aniso_acc -0.100000", SET_ANISO_ACC, 5,
       "^3Warning! aniso_acc takes whole numbers from 0 to 16, not -0.100000; it stays 5."},
      {"seta wnd_width \" 1024 \"", SET_WND_WIDTH, 1024, ""},
      {"seta alphatest 2", SET_ALPHATEST, 2, ""},
      {"seta color_trans -0.5", SET_COLOR_TRANS, -0.5f, ""},
  };
  for (const auto& c : cases) {
    const std::string before = last_log();
    _console_process(c.line);
    EXPECT_EQ(setting(c.setting), c.after) << c.line;
    EXPECT_EQ(last_log(), *c.log ? std::string(c.log) : before) << c.line;
  }
}

// A saved configuration with values the settings do not take starts with
// the defaults for those, says so in the log, and is written back whole.
TEST_F(Settings, BadSavedValuesStartWithTheDefaults) {
  con_printf("-- start");
  run_config("seta wnd_width 100000\nseta wnd_height -5\nseta aniso_acc inf\nseta vsync 1\nseta wnd_depth nan\n");
  EXPECT_EQ(setting(SET_WND_WIDTH), 640.0f);
  EXPECT_EQ(setting(SET_WND_HEIGHT), 480.0f);
  EXPECT_EQ(setting(SET_ANISO_ACC), 0.0f);
  EXPECT_EQ(setting(SET_WND_DEPTH), 16.0f);
  EXPECT_EQ(setting(SET_VSYNC), 1.0f);
  for (int i = 0; i < 4; i++) EXPECT_EQ(std::string(con_log_line(LOG_LINES - 4 + i)).find("^3Warning! "), 0u) << i;
  EXPECT_EQ(std::string(con_log_line(LOG_LINES - 5)), "-- start");

  // The menus' gauges set values through the game's setter, by name or by
  // index: the list holds, and the save writes, only values the setting
  // takes.
  EXPECT_EQ(gui_proc_setting(nullptr, SET_WND_WIDTH, NAN), 0);
  EXPECT_EQ(last_log(), "^3Warning! wnd_width takes whole numbers from 320 to 7680, not nan; it stays 640.");
  EXPECT_EQ(gui_proc_setting("SND_VOLUME", -1, 1e30f), 0);
  EXPECT_EQ(gui_proc_setting("filter_mag", -1, 2.6f), 1);
  EXPECT_EQ(gui_proc_setting("no_such_setting", -1, 1.0f), 0);
  EXPECT_EQ(last_log(), "^3Warning! There is no setting called no_such_setting");
  EXPECT_EQ(setting(SET_WND_WIDTH), 640.0f);
  EXPECT_EQ(setting(SET_SND_VOLUME), 100.0f);
  EXPECT_EQ(setting(SET_FILTER_MAG), 3.0f);
  ASSERT_EQ(config_save(CONFIG_FILE), 1);
  const std::string text = test_tree::read("base/config.cfg");
  for (const char* line : {"seta wnd_width 640\n", "seta wnd_height 480\n", "seta snd_volume 100\n",
                           "seta filter_mag 3\n", "seta vsync 1\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// A configuration holding the fractions the menu gauges write starts with
// them, without a word, and is written back in whole numbers.
TEST_F(Settings, FractionsTheGaugesWroteAreTakenWithoutAWarning) {
  con_printf("-- start");
  run_config("seta aniso_acc 5.500000\nseta wnd_width 1023.400024\nseta snd_volume 42.500000\n");
  EXPECT_EQ(last_log(), "-- start");
  EXPECT_EQ(setting(SET_ANISO_ACC), 6.0f);
  EXPECT_EQ(setting(SET_WND_WIDTH), 1023.0f);
  EXPECT_EQ(setting(SET_SND_VOLUME), 42.5f);
  const std::string text = saved_config();
  for (const char* line : {"seta aniso_acc 6\n", "seta wnd_width 1023\n", "seta snd_volume 42.5\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// After a restart every action is on the key it was on, and every string a
// player can type (quotes included) comes back as it was.
TEST_F(Settings, BindingsAndTypedTextSurviveARestart) {
  _console_process("bind W _forward");
  _console_process("bind UpArrow _forward");  // forward moves to the arrow
  _console_process("bind S _backward");
  _console_process("bind Z _shiftdown");
  _console_process("bind Q \"/say \"\"hi\"\"\"");
  const std::string quotes(254, '"');
  preflist_set_string(strings_list, STR_PLAYER_NAME, "Jo\"e \"the\" driver");
  preflist_set_string(strings_list, STR_R_R_NAME, quotes.c_str());
  preflist_set_string(strings_list, STR_R_L_NAME, "\"");
  preflist_set_string(strings_list, STR_LASTRACE, "");
  ASSERT_EQ(action_key(ACTION_FORWARD), 38);
  const std::string first = saved_config();
  restart_with(first);
  EXPECT_EQ(action_key(ACTION_FORWARD), 38);
  EXPECT_EQ(action_key(ACTION_BACKWARD), 'S');
  EXPECT_EQ(action_key(ACTION_SHIFTDOWN), 'Z');
  EXPECT_STREQ(key_line('W'), "_forward");
  EXPECT_STREQ(key_line('Q'), "/say \"hi\"");
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "Jo\"e \"the\" driver");
  EXPECT_EQ(setting_text(STR_R_R_NAME), quotes);
  EXPECT_STREQ(setting_text(STR_R_L_NAME), "\"");
  EXPECT_STREQ(setting_text(STR_LASTRACE), "");
  EXPECT_EQ(saved_config(), first);
}

TEST_F(Settings, FailedWriteReportsWhyAndKeepsTheOldFile) {
  test_tree::write("base/config.cfg", "seta wnd_width 1024\n");
  {
    full_disk full(64);
    _console_process("/savecfg");
  }
  EXPECT_EQ(last_log(), "^1Config could not be saved into base\\config.cfg: File too large");
  EXPECT_EQ(test_tree::read("base/config.cfg"), "seta wnd_width 1024\n");
  // Nothing at the new file's name can stand in the way, or in its place.
  std::filesystem::create_directories("base/config.cfg.new/x");
  _console_process("/savecfg");
  EXPECT_EQ(last_log(), "Config saved into base\\config.cfg");
  EXPECT_TRUE(std::filesystem::is_directory("base/config.cfg.new/x"));
}

// Chosen string settings written into a configuration of any shape: their
// old lines go, new ones end the file, every other line stays; run back, the
// file gives their new values and keeps everything else it said.
TEST_F(Settings, ChosenStringsGoIntoTheFileAndTheRestStays) {
  const std::string by_savecfg = saved_config();
  std::string kept_of_savecfg = by_savecfg;
  for (const char* line : {"sets r_r_name \"Demo Karu\"\n", "sets r_r_time \"05:00:00\"\n"})
    kept_of_savecfg.erase(kept_of_savecfg.find(line), strlen(line));
  const struct {
    const char* what;
    std::string before;  // "" for no file
    std::string kept;    // what comes before the new lines
  } files[] = {
      {"written by /savecfg", by_savecfg, kept_of_savecfg},
      {"typed by hand",
       "seta wnd_width 800\r\n// a note\r\nSETS R_R_TIME \"01:00:00\"\r\n/sets r_r_name Bob\n\n"
       "sets r_r_timer 1\nsets player_name Ann\nbind W _forward\nsets 6 02:00:00",
       "seta wnd_width 800\r\n// a note\r\n\nsets r_r_timer 1\nsets player_name Ann\nbind W _forward\n"},
      {"saved with the UTF-8 byte-order mark", "\xEF\xBB\xBFSETS R_R_TIME \"01:00:00\"\r\n// a note\r\n",
       "\xEF\xBB\xBF// a note\r\n"},
      {"missing", "", ""},
  };
  const std::string new_lines = "sets r_r_name \"Anna \"\"Fast\"\"\"\nsets r_r_time \"00:45:12\"\n";
  for (const auto& f : files) {
    std::filesystem::remove("base/config.cfg");
    if (!f.before.empty()) test_tree::write("base/config.cfg", f.before);
    preflist_set_string(strings_list, STR_R_R_TIME, "00:45:12");
    preflist_set_string(strings_list, STR_R_R_NAME, "Anna \"Fast\"");
    preflist_set_string(strings_list, STR_RENDERER, "OpenGL");  // not asked for
    ASSERT_EQ(config_save_strings(CONFIG_FILE, {STR_R_R_NAME, STR_R_R_TIME}), 1) << f.what;
    const std::string after = test_tree::read("base/config.cfg");
    if (f.before.empty())  // the whole configuration, as start-up writes it
      EXPECT_TRUE(after.rfind("seta wnd_width ", 0) == 0 && after.find("\nunbindall\n") != std::string::npos);
    else EXPECT_EQ(after, f.kept + new_lines) << f.what;

    restart_with(after);
    EXPECT_STREQ(setting_text(STR_R_R_TIME), "00:45:12") << f.what;
    EXPECT_STREQ(setting_text(STR_R_R_NAME), "Anna \"Fast\"") << f.what;
    EXPECT_STREQ(setting_text(STR_RENDERER), f.before.empty() ? "OpenGL" : "DirectX9") << f.what;
  }
  run_config(files[1].kept + new_lines);
  EXPECT_EQ(setting(SET_WND_WIDTH), 800);  // the hand-typed lines still say what they said
  EXPECT_STREQ(setting_text(STR_PLAYER_NAME), "Ann");
}

// Start-up reads the file through the pack library, up to kGameFileMaxBytes:
// what it reads, the rewrite reads too, and what it refuses, the rewrite
// refuses and leaves as it is.
TEST_F(Settings, ChosenStringsRewriteAnyFileStartUpReads) {
  const std::string padding = std::string(3 << 20, '\n');  // past a smaller limit
  test_tree::write("base/config.cfg", "seta wnd_width 800\n" + padding);
  ASSERT_EQ(config_save_strings(CONFIG_FILE, {STR_R_R_TIME}), 1);
  EXPECT_EQ(test_tree::read("base/config.cfg"),
            "seta wnd_width 800\n" + padding + "sets r_r_time \"" + setting_text(STR_R_R_TIME) + "\"\n");
}

TEST_F(Settings, ChosenStringsLeaveAFileTheyCannotRewriteAlone) {
  const std::string head = "seta wnd_width 800\n";
  const struct {
    const char* what;
    uintmax_t size;  // of the file, its head and then nothing
    bool disk_full;
    const char* why;
  } cases[] = {
      {"larger than start-up reads", kGameFileMaxBytes + 1, false, "the file is too large"},
      {"a full disk", head.size(), true, "File too large"},
  };
  for (const auto& c : cases) {
    test_tree::write("base/config.cfg", head);
    std::filesystem::resize_file("base/config.cfg", c.size);
    std::string why;
    {
      std::optional<full_disk> full;
      if (c.disk_full) full.emplace(8);
      EXPECT_EQ(config_save_strings(CONFIG_FILE, {STR_R_R_TIME}, &why), 0) << c.what;
    }
    EXPECT_EQ(why, c.why) << c.what;
    EXPECT_EQ(std::filesystem::file_size("base/config.cfg"), c.size) << c.what;
    std::string kept(head.size(), '\0');
    std::ifstream("base/config.cfg", std::ios::binary).read(kept.data(), static_cast<std::streamsize>(kept.size()));
    EXPECT_EQ(kept, head) << c.what;
  }
}

// What stands at the configuration's path decides the rewrite: nothing (or
// a link to nothing) gets the whole configuration, something that is no file
// is refused and left as it is.
TEST_F(Settings, ChosenStringsTellAFileFromWhatIsNone) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    void (*make)();
    bool saved;
  } cases[] = {
      {"nothing", [] {}, true},
      {"a folder", [] { fs::create_directory("base/config.cfg"); }, false},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("base/config.cfg", 0600), 0); }, false},
  };
  for (const auto& c : cases) {
    fs::remove_all("base/config.cfg");
    c.make();
    const fs::file_type before = fs::symlink_status("base/config.cfg").type();
    std::string why;
    EXPECT_EQ(config_save_strings(CONFIG_FILE, {STR_R_R_TIME}, &why), c.saved ? 1 : 0) << c.what;
    if (c.saved) {
      EXPECT_NE(test_tree::read("base/config.cfg").find("\nunbindall\n"), std::string::npos) << c.what;
    } else {
      EXPECT_FALSE(why.empty()) << c.what;
      EXPECT_EQ(fs::symlink_status("base/config.cfg").type(), before) << c.what;
    }
  }
  fs::remove_all("base/config.cfg");
}

}  // namespace

namespace {

// Runs the configuration as start-up does; true when it was read to its end.
bool start_up_reads(const std::string& text) {
  test_tree::write("base/config.cfg", text);
  config_read_begin();
  const bool whole = con_exec_file(CONFIG_FILE);
  if (config_read_end(whole)) _console_process("/savecfg");
  return whole;
}

// Configurations of other shapes than /savecfg writes: what the save does
// not write itself stays, byte for byte with its line ends, in its order,
// before the saved lines; read back,
// the file says what it said, and saved again it stays the same.
TEST_F(Settings, ASaveKeepsTheLinesItDoesNotWrite) {
  std::string execs;
  for (int i = 0; i < 400; i++) {
    test_tree::write("scripts/s" + std::to_string(i) + ".cfg", "/echo script " + std::to_string(i) + "\n");
    execs += "/exec scripts\\s" + std::to_string(i) + ".cfg\n";
  }
  const struct {
    const char* what;
    std::string text;
    std::string kept;  // the lines the save keeps
  } configs[] = {
      {"hundreds of scripts, then settings and binds", execs + "seta snd_volume 33\nbind Q \"/say hi\"\n", execs},
      {"edited by hand: binds around the scripts, comments, unknown lines, CRLF",
       "// my settings\r\nbind Q \"/say hi\"\r\n" + execs.substr(0, 60) + "frobnicate 3\r\nSETA SND_VOLUME 33\r\n" +
           "bind NOSUCHKEY x\r\nsets nosuch 1\r\n/unbind W\r\n",
       "// my settings\r\n" + execs.substr(0, 60) + "frobnicate 3\r\nbind NOSUCHKEY x\r\nsets nosuch 1\r\n/unbind W\r\n"},
      {"lines ended by CR alone, as an old editor writes them",
       "// old editor\rseta snd_volume 33\r/echo kept\rbind Q \"/say hi\"\r", "// old editor\r/echo kept\r"},
      {"mixed ends, the last line without one",
       "seta snd_volume 33\r\n// a note\rbind Q \"/say hi\"\n\r/echo last", "// a note\r\r/echo last\n"},
      {"saved by an editor that puts the UTF-8 byte-order mark first",
       "\xEF\xBB\xBFseta snd_volume 33\r\nbind Q \"/say hi\"\r\n// a note\r\n", "\xEF\xBB\xBF// a note\r\n"},
  };
  for (const auto& c : configs) {
    SCOPED_TRACE(c.what);
    restart_with("");
    ASSERT_TRUE(start_up_reads(c.text));
    EXPECT_EQ(setting(SET_SND_VOLUME), 33);
    EXPECT_STREQ(key_line('Q'), "/say hi");
    _console_process("/savecfg");
    EXPECT_EQ(last_log(), "Config saved into base\\config.cfg");
    const std::string saved = test_tree::read("base/config.cfg");
    ASSERT_EQ(saved.substr(0, c.kept.size()), c.kept);
    EXPECT_EQ(saved.substr(c.kept.size()).rfind("seta wnd_width ", 0), 0u);

    restart_with("");
    ASSERT_TRUE(start_up_reads(saved));
    EXPECT_EQ(setting(SET_SND_VOLUME), 33);
    EXPECT_STREQ(key_line('Q'), "/say hi");
    EXPECT_EQ(saved_config(), saved);
  }
}

// A configuration of the player's: every numeric setting off its default,
// every string setting and thirteen keys of their own.
std::string players_settings(const char* end) {
  std::string text;
  for (int i = 0; i < NUMERIC_SETTING_COUNT; i++) {
    const setting_limits l = setting_limits_of(i);
    const float usual = preflist_value(numeric_list, i);
    text += std::string("seta ") + numeric_list.names[i] + " " + std::to_string(int(usual == l.max ? l.min : l.max)) + end;
  }
  for (int i = 0; i < STRING_SETTING_COUNT; i++)
    text += std::string("sets ") + strings_list.names[i] + " \"" + (i == STR_RENDERER ? "OpenGL" : "Kept") + "\"" + end;
  text += std::string("unbindall") + end;
  for (char key = 'A'; key < 'A' + 13; key++) text += std::string("bind ") + key + " \"/echo " + key + "\"" + end;
  return text;
}

// A save asked for while start-up reads the configuration (a /savecfg line
// of the file, or the last line of a script it runs) waits for the read's
// end: it writes what every line of the file says, and a start again finds
// the file as it was.
TEST_F(Settings, ASaveAskedForDuringTheReadWaitsForItsEnd) {
  const struct {
    const char* what;
    std::string asks;  // the line that asks for the save, kept
    std::string config;
  } configs[] = {
      {"/savecfg at the top", "/savecfg\n", "/savecfg\n" + players_settings("\n")},
      {"/savecfg at the end of a script run first", "/exec scripts\\mine.cfg\n",
       "/exec scripts\\mine.cfg\n" + players_settings("\n")},
      {"/savecfg amid lines ended by CR", "/savecfg\r", "seta wnd_width 800\r/savecfg\r" + players_settings("\r")},
  };
  const std::string expected = players_settings("\n");
  for (const auto& c : configs) {
    SCOPED_TRACE(c.what);
    std::string file = c.config;
    for (int start = 0; start < 2; start++) {
      restart_with("");
      test_tree::write("scripts/mine.cfg", "/echo mine\n/savecfg\n");
      clear_log();
      ASSERT_TRUE(start_up_reads(file));
      EXPECT_EQ(con_log_line(LOG_LINES - 2), std::string("base\\config.cfg is still being read: it is saved once the read has ended."));
      EXPECT_EQ(last_log(), "Config saved into base\\config.cfg");
      file = test_tree::read("base/config.cfg");
      EXPECT_NE(file.find(expected), std::string::npos) << file;  // every setting and bind as the player had it
      EXPECT_EQ(file.rfind(c.asks, 0), 0u);
      for (char key = 'A'; key < 'A' + 13; key++) EXPECT_EQ(key_line(key), "/echo " + std::string(1, key));
    }
  }
}

// A configuration the command's budget cut short holds lines the game never
// read: /savecfg refuses to write over it and says why; a race result goes
// in, and the unread lines stay.
TEST_F(Settings, AConfigurationReadInPartIsNotSavedOver) {
  std::string fan;
  for (int i = 0; i < 20; i++) fan += "/exec fan.cfg\n";
  test_tree::write("fan.cfg", fan);
  const std::string text = "/exec fan.cfg\nseta snd_volume 33\nbind Q \"/say hi\"\n";
  ASSERT_FALSE(start_up_reads(text));
  EXPECT_EQ(setting(SET_SND_VOLUME), 100);  // never read
  _console_process("/savecfg");
  EXPECT_EQ(last_log(),
            "^1Config could not be saved into base\\config.cfg: it was not read to its end at start-up, and its "
            "unread lines would be lost");
  EXPECT_EQ(test_tree::read("base/config.cfg"), text);

  ASSERT_EQ(config_save_strings(CONFIG_FILE, {STR_R_R_TIME}), 1);
  EXPECT_EQ(test_tree::read("base/config.cfg"), text + "sets r_r_time \"05:00:00\"\n");
  config_read_end(true);
}

}  // namespace
