/*
 * Tests the help popup code. One test checks how helpdef_fill puts an argument into a caption's
 * first %s as plain text, cut to the buffer. The other writes a help file and walks it line by
 * line, handing each helpDef block to helpdef_parse under the index helpdef_index gives its name
 * or number, then reads the fields back from help_popups.
 */
#include <gtest/gtest.h>

#include "common/parse_line.h"
#include "common/text_utils.h"
#include "game/menus/help_popups.h"
#include "game/tests/support/test_tree.h"

namespace {

using HelpPopups = GameTree;

TEST_F(HelpPopups, CaptionTakesTheArgumentAsPlainText) {
  struct {
    const char* caption;
    const char* argument;
    const char* shown;
  } cases[] = {
      {"Loading %s...", "gui\\main.gui", "Loading gui\\main.gui..."},
      {"Loading %s...", "%n%s%x", "Loading %n%s%x..."},  // never a format
      {"%d%% of %s, %s", "it", "%d%% of it, %s"},        // only the first hole
      {"Press a key", "ignored", "Press a key"},
      {"Loading %s", nullptr, "Loading %s"},
  };
  for (const auto& c : cases) {
    char out[255];
    helpdef_fill(c.caption, c.argument, out, sizeof out);
    EXPECT_STREQ(out, c.shown) << c.caption;
  }
  const std::string long_argument(400, 'x');
  char out[255];
  helpdef_fill("Loading %s", long_argument.c_str(), out, sizeof out);
  // out keeps 254 characters and its terminator; "Loading " takes 8 of them, so 246 of the 400 x's
  // are shown.
  EXPECT_EQ(std::string(out), "Loading " + long_argument.substr(0, 254 - 8));
}

TEST_F(HelpPopups, BlocksAreReadByNameAndOthersAreSkipped) {
  test_tree::write("help.txt",
                   "helpDef help_loadfile\n{\ncaption \"Loading %s\"\nback -1\npos 10 20\nsize 300 40\n"
                   "font 2\nalign center\n}\n"
                   "helpDef 7\n{\ncaption \"nowhere\"\n}\n"
                   "helpDef HELP_KEY\n{\ncaption \"Press a key\"\nalign right\n");
  EXPECT_EQ(helpdef_index("help_key"), HELP_KEY);
  EXPECT_EQ(helpdef_index("2"), HELP_LOADFILE);
  EXPECT_EQ(helpdef_index("7"), -1);
  EXPECT_EQ(helpdef_index("HELP_TEXTINPUT"), HELP_TEXTINPUT);

  game_packfile f;
  ASSERT_EQ(f.open("help.txt"), 1);
  while (f.has_more()) {
    const parsed_line l = parse_line(f.read_line());
    // helpdef_parse reads the block's lines from f, so the loop goes on after the block; "helpDef
    // 7" gets index -1 and its caption is stored in no popup.
    if (str_equal_nocase(l.name, "helpDef")) helpdef_parse(helpdef_index(l.arg[0]), f);
  }
  const helpdef& load = help_popups[HELP_LOADFILE];
  EXPECT_STREQ(load.caption, "Loading %s");
  EXPECT_EQ(load.back, -1);
  EXPECT_EQ(load.x, 10);
  EXPECT_EQ(load.y, 20);
  EXPECT_EQ(load.w, 300);
  EXPECT_EQ(load.h, 40);
  EXPECT_EQ(load.font, 2);
  // "align center" is read as 1, and "align right" as 2.
  EXPECT_EQ(load.align, 1);
  // A block without its closing line ends at the end of the file.
  EXPECT_STREQ(help_popups[HELP_KEY].caption, "Press a key");
  EXPECT_EQ(help_popups[HELP_KEY].align, 2);
  EXPECT_STRNE(help_popups[HELP_TEXTINPUT].caption, "nowhere");
}

}  // namespace
