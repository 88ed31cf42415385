// The gauge and the file list: geometry computed each frame, values set from
// the click position, paging and picking names.
#include "gui/tests/gui_fixture.h"

class GuiGauge : public GuiTest {
 protected:
  void add_gauge(const std::string& range, std::initializer_list<std::string> more = {}) {
    std::initializer_list<std::string> base = {"menuID 1", "pos 100 50", "size 200 20", "backNormal 1",
                                               "backSel 2", "optID snd_volume", "mask \"%.2f\""};
    std::string text = "itemDef gauge\n{\n";
    for (const std::string& k : base) text += " " + k + "\n";
    text += " " + range + "\n";
    for (const std::string& k : more) text += " " + k + "\n";
    load(text + "}\n");
  }
  gui_rect_handle fill() const { return host.created.back(); }  // made after the bar
};

TEST_F(GuiGauge, ClickSetsTheValueFromThePositionEdgesIncluded) {
  add_gauge("gaugeMin 0", {"gaugeMax 1", "click /apply"});
  const std::pair<int, const char*> hits[] = {
      {150, "seta snd_volume 0.250000"}, {100, "seta snd_volume 0.000000"}, {300, "seta snd_volume 1.000000"}};
  for (auto [x, line] : hits) {
    cursor(x, 60);
    click(1);  // either button
    EXPECT_EQ(host.console, (std::vector<std::string>{line, "/apply"})) << x;
    EXPECT_EQ(host.sounds, 1);
  }
  // The host's seta is the one writer of a named setting.
  EXPECT_FLOAT_EQ(host.numeric_values[0], 0.5f);
  cursor(301, 60);
  click(0);
  EXPECT_TRUE(host.console.empty());
  EXPECT_EQ(host.sounds, 1);

  // A host without a console has the gauge write the list itself.
  reinterpret_cast<gui_setproc_consoleproc_fn>(gui_getProcAddress("gui_setproc_consoleproc"))(nullptr);
  cursor(150, 60);
  click(0);
  EXPECT_FLOAT_EQ(host.numeric_values[0], 0.25f);
}

// A host that lends its typed setter gets every gauge's value through it
// alone: by name when the gauge names its setting, else by index; the
// library neither writes the list nor sends a seta line.
TEST_F(GuiGauge, AHostsSetterTakesTheValueByNameOrIndex) {
  _gui_setproc_setting(fake::setting);
  add_gauge("gaugeMin 0", {"gaugeMax 1", "click /apply"});
  load(item_def("gauge", {"menuID 1", "pos 100 100", "size 200 20", "optID 3", "gaugeMin 0", "gaugeMax 1000"}));
  load(item_def("gauge", {"menuID 1", "pos 100 150", "size 200 20", "optID \"snd menu\"", "gaugeMax 1"}));
  const struct {
    int y;
    std::string set;
    std::vector<std::string> console;
  } clicks[] = {
      {60, "snd_volume -1 0.250000", {"/apply"}},
      {110, "3 -1 250.000000", {}},  // an index given as the setting's name
      {160, "(none) 0 0.250000", {}},  // a refused name leaves the index
  };
  for (const auto& c : clicks) {
    host.settings_set.clear();
    cursor(150, c.y);
    click(0);
    EXPECT_EQ(host.settings_set, std::vector<std::string>{c.set}) << c.y;
    EXPECT_EQ(host.console, c.console) << c.y;
  }
  EXPECT_FLOAT_EQ(host.numeric_values[0], 0.5f);
  EXPECT_FLOAT_EQ(host.numeric_values[3], 640.0f);
}

TEST_F(GuiGauge, FillGrowsFromTheBaseEitherWay) {
  add_gauge("gaugeMin -1", {"gaugeMax 1", "gaugeBase 0"});
  host.numeric_values[0] = -0.5f;
  EXPECT_EQ(draw()[0].text, "-0.50");
  ASSERT_EQ(host.rects.size(), 2u);
  EXPECT_EQ(host.rects[0].slot, 1);
  EXPECT_EQ(host.rects[1].slot, 2);
  placed_rect r = host.placed[fill()];
  EXPECT_FLOAT_EQ(r.x, 150.0f);
  EXPECT_FLOAT_EQ(r.w, 50.0f);
  EXPECT_FLOAT_EQ(r.y, 50.0f);
  EXPECT_FLOAT_EQ(r.h, 20.0f);

  host.numeric_values[0] = 1.0f;
  draw();
  r = host.placed[fill()];
  EXPECT_FLOAT_EQ(r.x, 200.0f);
  EXPECT_FLOAT_EQ(r.w, 100.0f);
}

TEST_F(GuiGauge, DisabledOrEmptyRangeDrawsNoFill) {
  add_gauge("gaugeMax 0", {"enparam snd_menu 1 9"});
  draw();
  EXPECT_EQ(host.rects.size(), 1u);  // no range: the bar only
  host.numeric_values[1] = 0.0f;
  draw();
  ASSERT_EQ(host.rects.size(), 1u);
  EXPECT_EQ(host.rects[0].slot, 9);
  cursor(150, 60);
  click(0);
  EXPECT_EQ(host.sounds, 0);
}

TEST_F(GuiGauge, ClickTargetSwitchesTheLevel) {
  add_gauge("gaugeMax 1", {"click_open 3"});
  cursor(150, 60);
  click(0);
  EXPECT_EQ(gui.getmenulevel(), 3);
}

TEST_F(GuiTest, GaugeSettingNameCannotCarryExtraWords) {
  load("#define VOL \"snd_volume /quit\"\n");
  load(item_def("gauge", {"menuID 1", "pos 0 0", "size 100 10", "gaugeMax 1", "optID VOL"}));
  load(item_def("gauge", {"menuID 1", "pos 0 20", "size 100 10", "gaugeMax 1", "optID \"snd_volume\t2\""}));
  EXPECT_EQ(host.output.size(), 2u);
  for (int y : {5, 25}) {
    cursor(50, y);
    click(0);
    EXPECT_TRUE(host.console.empty()) << y;
    EXPECT_EQ(host.sounds, 2);  // both gauges sound
  }
}

class GuiFileList : public GuiTest {
 protected:
  void add_list(std::initializer_list<std::string> more = {}) {
    std::string text = item_def("filelist", {"menuID 1", "pos 100 100", "size 200 200", "backNormal 1",
                                             "backSel 2", "backScrollNormal 3", "backScrollSel 4",
                                             "filesPerPage 10", "itemHeight 20 5", "strID lastrace",
                                             "filelist_params races\\ dat", "filetype both"});
    text.resize(text.size() - 2);  // reopen the block for the extra keys
    for (const std::string& k : more) text += " " + k + "\n";
    load(text + "}\n");
  }
  void set_files(int n) {
    host.files.clear();
    for (int i = 0; i < n; ++i) host.files.push_back("race" + std::to_string(i));
  }
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    for (const drawn_text& t : draw())
      if (t.text != "<" && t.text != ">") names.push_back(t.text);
    return names;
  }
  void press_next() { cursor(310, 150), click(0); }
  void press_prev() { cursor(90, 150), click(1); }
};

TEST_F(GuiFileList, ListsThroughTheHostAndPagesByFilesPerPage) {
  set_files(25);
  add_list();
  EXPECT_EQ(host.listings, 0);  // listed when first shown
  ASSERT_EQ(shown().size(), 10u);
  EXPECT_EQ(host.listings, 1);
  EXPECT_EQ(host.listed_flags, 0xF0F);
  EXPECT_EQ(host.listed_folder, "races\\");
  EXPECT_EQ(host.listed_extension, "dat");
  EXPECT_EQ(host.texts[2].text, "race0");
  EXPECT_FLOAT_EQ(host.texts[2].y, 100 + 5 + 2);  // row offset + (20 - 16) / 2

  press_next();
  EXPECT_EQ(shown().front(), "race10");
  press_next();
  EXPECT_EQ(shown().front(), "race20");
  EXPECT_EQ(shown().size(), 5u);
  press_next();
  EXPECT_EQ(shown().front(), "race20");
  press_prev();
  EXPECT_EQ(shown().front(), "race10");
  press_prev();
  EXPECT_EQ(shown().front(), "race0");
}

TEST_F(GuiFileList, RelistingWithFewerNamesShowsNoneUntilPagedBack) {
  set_files(25);
  add_list();
  press_next();
  press_next();
  set_files(3);
  cursor(150, 150);
  click(1);  // right click in the list lists again, keeping the page
  EXPECT_EQ(host.listings, 2);
  EXPECT_TRUE(shown().empty());
  press_prev();
  EXPECT_TRUE(shown().empty());
  press_prev();
  EXPECT_EQ(shown(), (std::vector<std::string>{"race0", "race1", "race2"}));
}

TEST_F(GuiFileList, PickingARowStoresTheNameAndRunsTheClick) {
  set_files(3);
  add_list({"click_open 4", "click \"/loadrace\""});
  cursor(150, 101);  // the top margin belongs to the first row
  click(0);
  EXPECT_STREQ(host.string_values[1], "race0");
  EXPECT_EQ(host.console, std::vector<std::string>{"/loadrace"});
  EXPECT_EQ(gui.getmenulevel(), 4);
  gui.setmenulevel(1, -1);
  cursor(150, 165);  // row 3: below the last name
  click(0);
  EXPECT_TRUE(host.console.empty());
  EXPECT_EQ(host.sounds, 1);
  cursor(150, 145);  // row 2: highlighted and picked
  draw();
  ASSERT_EQ(host.rects.size(), 4u);
  EXPECT_EQ(host.rects[1].slot, 2);
  EXPECT_FLOAT_EQ(host.placed[host.rects[1].rect].y, 145.0f);
  click(0);
  EXPECT_STREQ(host.string_values[1], "race2");
}

TEST_F(GuiFileList, WithoutBackSelThereIsNoPaging) {
  set_files(25);
  add_list({"backSel -1"});
  press_next();
  EXPECT_EQ(shown().front(), "race0");
  for (const drawn_rect& r : host.rects) EXPECT_NE(r.slot, 4);
}

// A menu may make many file lists: each lists its folder when it is first
// shown (or clicked), once, and one never shown never lists.
TEST_F(GuiFileList, AListListsItsFolderWhenFirstShown) {
  set_files(3);
  std::string text;
  for (int i = 0; i < 1000; ++i)
    text += item_def("filelist", {i < 2 ? "menuID 1" : "menuID 7", "pos 100 100", "size 200 200", "filesPerPage 10",
                                  "itemHeight 20 5", "strID lastrace", "filelist_params races\\ dat"});
  load(text);
  EXPECT_EQ(host.listings, 0);
  draw();
  EXPECT_EQ(host.listings, 2);
  draw();
  cursor(150, 101);
  click(0);
  EXPECT_EQ(host.listings, 2);
  gui.setmenulevel(7, -1);
  click(0);  // a click before any drawing lists too, and picks from the listing
  EXPECT_EQ(host.listings, 1000);
  EXPECT_STREQ(host.string_values[1], "race0");
}

TEST_F(GuiFileList, ZeroRowHeightOrNegativePageSizePicksNothing) {
  set_files(5);
  add_list({"itemHeight 0 0", "filesPerPage -5"});
  cursor(150, 150);
  click(0);
  EXPECT_STREQ(host.string_values[1], "track1");
  EXPECT_TRUE(shown().empty());
  press_next();
  press_prev();
  EXPECT_TRUE(shown().empty());
}
