// Reading menu files: lines, tokens, the #define table, block keys, value
// conversions and conditions.
#include <unistd.h>

#include <cstdio>

#include "common/tests/work_watch.h"
#include "gui/gui_item.h"
#include "gui/menu_defines.h"
#include "gui/menu_parser.h"
#include "gui/menu_reader.h"
#include "gui/tests/gui_fixture.h"

namespace {

// The process's resident memory in MiB.
long resident_mib() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * ::sysconf(_SC_PAGESIZE) / (1 << 20);
}

std::vector<std::string> all_lines(const std::string& text) {
  menu_file f(text);
  std::vector<std::string> lines;
  char line[kMenuFieldSize];
  while (read_line(&f.file, line)) lines.emplace_back(line);
  return lines;
}

}  // namespace

TEST(MenuReader, LinesEndAtAnyLineEndAndLongOnesAreCut) {
  const std::string long_line(300, 'x');
  EXPECT_EQ(all_lines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(all_lines("a\rb\r\rc\r\n\rd\r"), (std::vector<std::string>{"a", "b", "", "c", "", "d"}));
  EXPECT_EQ(all_lines(long_line + "\rnext\r"), (std::vector<std::string>{std::string(254, 'x'), "next"}));
  EXPECT_EQ(all_lines(long_line + "\nnext\n"), (std::vector<std::string>{std::string(254, 'x'), "next"}));
  EXPECT_TRUE(all_lines("").empty());
  // The byte-order mark an editor may write first is no text of the first
  // line; the same bytes later are.
  EXPECT_EQ(all_lines("\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF"), (std::vector<std::string>{"a", "\xEF\xBB\xBF"}));
}

TEST(MenuReader, TokensFollowSpacesQuotesAndTheTwelveSlots) {
  struct row {
    const char* line;
    std::vector<std::string> tokens;
    int argc;
  };
  const row rows[] = {
      {" pos 100 200\r", {"", "pos", "100", "200"}, 3},
      {" pos 100  200", {"", "pos", "100", "", "200"}, 4},
      {" caption \"a b %f\" x", {"", "caption", "a b %f", "x"}, 3},
      {"key \"\"", {"key"}, 0},
      {"\tpos 1 2", {"\tpos", "1", "2"}, 2},
      {"0 1 2 3 4 5 6 7 8 9 10 11 12 13", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}, 11},
  };
  for (const row& r : rows) {
    const parsed_line t = tokenize_line(r.line);
    EXPECT_EQ(t.argc, r.argc) << r.line;
    for (int i = 0; i <= kParsedMaxArgs; ++i) {  // nothing lands beyond the twelve slots
      const std::string expected = i < static_cast<int>(r.tokens.size()) ? r.tokens[i] : "";
      EXPECT_EQ(parsed_token(t, i), expected) << r.line << " token " << i;
    }
  }
}

TEST(MenuCompare, EveryOperator) {
  struct row {
    int op;
    float value, threshold;
    int expected;
  };
  const row rows[] = {
      {OP_LESS, 1, 2, 1},     {OP_LESS, 2, 2, 0},     {OP_EQUAL, 2, 2, 1},    {OP_EQUAL, 1, 2, 0},
      {OP_LEQUAL, 2, 2, 1},   {OP_LEQUAL, 3, 2, 0},   {OP_GREATER, 3, 2, 1},  {OP_GREATER, 2, 2, 0},
      {OP_NOTEQUAL, 1, 2, 1}, {OP_NOTEQUAL, 2, 2, 0}, {OP_GEQUAL, 2, 2, 1},   {OP_GEQUAL, 1, 2, 0},
      {6, 1, 1, 0},           {-1, 1, 1, 0},
  };
  for (const row& r : rows)
    EXPECT_EQ(compare_op(r.op, r.value, r.threshold), r.expected) << r.op << " " << r.value << " " << r.threshold;
}

class MenuKeys : public GuiTest {
 protected:
  item_block apply(item_kind kind, std::initializer_list<const char*> lines) {
    item_block b;
    for (const char* line : lines) menu_apply_key(kind, tokenize_line(line), b);
    return b;
  }
};

TEST_F(MenuKeys, DefinesFirstWinsAcrossFilesUntilUndef) {
  load("#define TEX_A 3\n#define tex_a 9\n");
  load("// another file\n#define OTHER 4\n");
  EXPECT_EQ(apply(ITEM_CAPTION, {" backNormal TEX_A"}).backNormal, 3);
  EXPECT_EQ(apply(ITEM_CAPTION, {" backNormal Tex_A"}).backNormal, 3);
  EXPECT_EQ(apply(ITEM_CAPTION, {" backNormal OTHER"}).backNormal, 4);
  load("#undef\n");
  EXPECT_EQ(apply(ITEM_CAPTION, {" backNormal TEX_A"}).backNormal, 0);

  // A new start empties the table too.
  load("#define TEX_A 3\n");
  menu_file root(" menuID 99\n}\n");
  gui.init(&root.file);
  EXPECT_EQ(apply(ITEM_CAPTION, {" backNormal TEX_A"}).backNormal, 0);
}

TEST_F(MenuKeys, DefinesBeyondTheTableAreRefusedWithAMessage) {
  std::string text;
  for (int i = 0; i < 1025; ++i) text += "#define N" + std::to_string(i) + " " + std::to_string(i) + "\n";
  load(text);
  EXPECT_EQ(menu_define_count(), 1024);
  ASSERT_EQ(host.output.size(), 1u);
  EXPECT_NE(host.output[0].find("N1024"), std::string::npos);
  EXPECT_EQ(apply(ITEM_CAPTION, {" backNormal N1023"}).backNormal, 1023);
}

TEST_F(MenuKeys, ValuesConvertByTheirForm) {
  const item_block b = apply(ITEM_TEXTINPUT, {" pos 10 x20", " size 5", " align CENTER", " align sideways",
                                              " enparam aa_lines 1.5 7", " enparam_op OP_GEQUAL",
                                              " backch 4 snd_menu 1 3 2", " backch_op 0 OP_NOTEQUAL",
                                              " strID renderer"});
  EXPECT_EQ(b.x, 10);
  EXPECT_EQ(b.y, 0);
  EXPECT_EQ(b.w, 5);
  EXPECT_EQ(b.h, 0);
  EXPECT_EQ(b.align, 1);  // a word not listed leaves the field
  EXPECT_EQ(b.enable.setting, 2);
  EXPECT_FLOAT_EQ(b.enable.threshold, 1.5f);
  EXPECT_EQ(b.enable.disabled_slot, 7);
  EXPECT_EQ(b.enable.op, OP_GEQUAL);
  EXPECT_EQ(apply(ITEM_CAPTION, {" enparam_op 5"}).enable.op, OP_GEQUAL);
  EXPECT_EQ(b.backch.slot, 4);
  EXPECT_EQ(b.backch.setting_a, 1);
  EXPECT_EQ(b.backch.setting_b, 3);
  EXPECT_EQ(b.backch.op_a, OP_LESS);
  EXPECT_EQ(b.backch.op_b, OP_NOTEQUAL);
  EXPECT_EQ(b.strID, 2);
  // A name in neither list is read as a number.
  EXPECT_EQ(apply(ITEM_CAPTION, {" enparam nothing 1 0"}).enable.setting, 0);
  // Keys of other kinds are ignored; a key given twice takes its last values.
  EXPECT_STREQ(apply(ITEM_GAUGE, {" caption x", " mask a", " mask b"}).caption, "");
  EXPECT_STREQ(apply(ITEM_GAUGE, {" mask a", " mask \"%.2f %%\""}).mask, "%.2f %%");
  EXPECT_EQ(apply(ITEM_GAUGE, {" backch 4 1 1 1 1"}).backch.slot, -1);
  const item_block open = apply(ITEM_TEXT, {" btnLeft_open 3 close_popup", " btnRight_open 4 popup", " btnRight_open 6"});
  EXPECT_EQ(open.left.level, 3);
  EXPECT_EQ(open.left.mode, CLICK_CLOSE_POPUP);
  EXPECT_EQ(open.right.level, 6);
  EXPECT_EQ(open.right.mode, CLICK_POPUP);
  const item_block list = apply(ITEM_FILELIST, {" filetype Virtual", " itemHeight 20 5", " filelist_params maps\\ ms3d"});
  EXPECT_EQ(list.filetype, 0xF01);
  EXPECT_FLOAT_EQ(list.rowOffset, 5.0f);
  EXPECT_STREQ(list.folder, "maps\\");
  EXPECT_EQ(apply(ITEM_KEYINPUT, {" cKey gamekey_left"}).action, 2);
}

TEST_F(MenuKeys, SettingIndicesOutsideTheListsSelectNothing) {
  const item_block b = apply(ITEM_CAPTION, {" enparam 99 0 5", " backch 3 -7 0 4 0"});
  EXPECT_EQ(b.enable.setting, -1);
  EXPECT_EQ(b.backch.setting_a, -1);
  EXPECT_EQ(b.backch.setting_b, -1);
  EXPECT_EQ(apply(ITEM_TEXTINPUT, {" strID 3"}).strID, -1);
  EXPECT_EQ(apply(ITEM_GAUGE, {" optID 4"}).optID, -1);
}

TEST_F(MenuKeys, BlockLinesNeedTheirLeadingSpace) {
  EXPECT_EQ(apply(ITEM_CAPTION, {"pos 5 6"}).x, -1);  // token 1 is the first value: no key
  EXPECT_EQ(apply(ITEM_CAPTION, {"\tpos 5 6"}).x, -1);
  EXPECT_EQ(apply(ITEM_CAPTION, {"// pos 5 6"}).x, 5);  // no comments inside a block
  EXPECT_EQ(apply(ITEM_CAPTION, {" pos 5  6"}).y, 0);
}

TEST_F(GuiTest, BrokenFilesStillGiveTheirItems) {
  // CRLF, a comment, showMessage with a percent sign, an unknown kind whose
  // block lines are read at the top level, and a last block without its brace.
  load("// menu\r\nshowMessage \"100% %s %n done\"\r\n"
       "itemDef nothing\r\n{\r\n menuID 1\r\n}\r\n"
       "itemDef caption\r\n{\r\n menuID 1\r\n pos 0 0\r\n size 20 20\r\n caption one\r\n}\r\n"
       "itemDef caption\n{\n menuID 1\n pos 0 0\n size 20 20\n caption \"" +
       std::string(400, 'z') + "\"\n");
  EXPECT_EQ(host.output, std::vector<std::string>{"100% %s %n done"});
  const auto& texts = draw();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "one");
  EXPECT_EQ(texts[1].text, std::string(254 - 10, 'z'));
}

// Items a file makes are bounded, and so are those of all files: a file of
// 300 000 fifteen-byte blocks makes its first 2048 with one warning and is
// read no further.
TEST_F(GuiTest, MenuFilesMakeABoundedNumberOfItems) {
  std::string bomb;
  for (int i = 0; i < 300000; ++i) bomb += "itemDef text\n}\n";
  menu_file file(bomb);
  size_t before = host.created.size();
  const long resident = resident_mib();
  const processor_timer timer;
  gui.addmenu(&file.file);
  EXPECT_LT(timer.seconds(), processor_guard(10.0));  // some 0.05 s
  EXPECT_LT(resident_mib() - resident, 64);  // all 300 000 would take 1.4 GB
  EXPECT_EQ(host.output,
            std::vector<std::string>{"^3GUI: a menu file makes more than 2048 items; the rest of it is not read."});
  EXPECT_EQ(host.created.size() - before, 2048u);  // one rectangle each

  // The root caption and the bomb's items are there: what all files make
  // stops at the bound, with one warning.
  std::string full;
  for (int i = 0; i < kMenuItemsPerFile; ++i) full += item_def("caption", {"menuID 1", "caption x"});
  host.clear_records();
  before = host.created.size();
  for (int file = 0; file < 5; ++file) load(full);
  const size_t room = kMenuItemsMax - kMenuItemsPerFile - 1;
  EXPECT_EQ(host.created.size() - before, room);
  EXPECT_EQ(host.output,
            std::vector<std::string>{"^3GUI: the menus hold 8192 items, the most they may; no more are made."});
  int captions = 0;
  for (const drawn_text& t : draw()) captions += t.text == "x";
  EXPECT_EQ(static_cast<size_t>(captions), room);

  // A new start begins again from none.
  menu_file root(" menuID 99\n}\n");
  gui.init(&root.file);
  host.clear_records();
  before = host.created.size();
  load(full);
  EXPECT_EQ(host.created.size() - before, static_cast<size_t>(kMenuItemsPerFile));
  EXPECT_TRUE(host.output.empty());
}

// Values are looked up in the #define table by hash: a full table and a
// block of 300 000 value lines read in a moment (compared with every define,
// they took twenty seconds).
TEST_F(MenuKeys, AFullDefineTableLooksValuesUpAtOnce) {
  std::string text;
  for (int i = 0; i < kMenuDefineSlots; ++i) text += "#define NAME_" + std::to_string(i) + " " + std::to_string(i) + "\n";
  text += "itemDef caption\n{\n menuID 1\n";
  for (int i = 0; i < 300000; ++i) text += " pos NAME_1023 name_1000\n";
  text += " caption NOT_A_DEFINE\n}\n";
  const processor_timer timer;
  load(text);
  EXPECT_LT(timer.seconds(), processor_guard(5.0));  // some 0.2 s
  EXPECT_EQ(apply(ITEM_CAPTION, {" pos NAME_1023 name_1000"}).y, 1000);
  EXPECT_EQ(draw().at(0).text, "NOT_A_DEFINE");
  EXPECT_EQ(host.placed[host.created.back()].x, 1023.0f);
}

TEST_F(GuiTest, EndStopsTheFile) {
  load(item_def("caption", {"menuID 1", "caption a"}) + "#end\n" + item_def("caption", {"menuID 1", "caption b"}));
  const auto& texts = draw();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "a");
}

TEST_F(GuiTest, InitPrintsItsStartUpLines) {
  host.clear_records();
  menu_file root("");
  gui.init(&root.file);
  EXPECT_EQ(host.output, (std::vector<std::string>{"Version of gui_mox2.dll: C2FD1300", "Init of gui_mox2.dll... done."}));
}
