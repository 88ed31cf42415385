// Exports, the name table, and which items are drawn and clicked on which
// level and popup.
#include <dlfcn.h>

#include <climits>

#include <set>

#include "common/exit_status.h"
#include "gui/tests/gui_fixture.h"

TEST(GuiExports, VersionNameTableAndUnderscoreForms) {
  // The version must equal the same constant here and through the dlopen'ed library below.
  EXPECT_EQ(gui_getVersion(), 0xC2FD1300u);
  // Lookup ignores case, and two different names give two different addresses.
  EXPECT_EQ(gui_getProcAddress("GUI_DRAW"), gui_getProcAddress("gui_draw"));
  EXPECT_NE(gui_getProcAddress("gui_draw"), gui_getProcAddress("gui_init"));

  // The built library exports the same three under their underscore names.
  void* lib = dlopen(MOX_GAME_DIR "/base/gui_mox2.so", RTLD_NOW | RTLD_LOCAL);
  // dlerror gives the loader's reason when the built library is not at that path.
  ASSERT_NE(lib, nullptr) << dlerror();
  auto version = reinterpret_cast<gui_getVersion_fn>(dlsym(lib, "_gui_getVersion"));
  auto lookup = reinterpret_cast<gui_getProcAddress_fn>(dlsym(lib, "_gui_getProcAddress"));
  auto list = reinterpret_cast<gui_getProcList_fn>(dlsym(lib, "_gui_getProcList"));
  ASSERT_TRUE(version && lookup && list);
  EXPECT_EQ(version(), 0xC2FD1300u);
  EXPECT_NE(lookup("gui_setproc_qbxlisting"), nullptr);
  // The first 18 characters are "gui_init," and "gui_draw,", nine each, so the joined list starts
  // with these two.
  EXPECT_EQ(std::string(list(",")).substr(0, 18), "gui_init,gui_draw,");
  dlclose(lib);
}

TEST(GuiExports, ProcListJoinsTheNineteenNames) {
  const std::string names =
      "gui_init,gui_draw,gui_menuproc,gui_setmenulevel,gui_getmenulevel,gui_addmenu,"
      "gui_setpreflist,gui_updatecursor,gui_setfonts,gui_settexture,gui_setinputfields,"
      "gui_setproc_output,gui_setproc_consoleproc,gui_setproc_sound,gui_setproc_blink,"
      "gui_setproc_convs,gui_setproc_drawtext,gui_setproc_drawrect,gui_setproc_qbxlisting";
  EXPECT_EQ(gui_getProcList(","), names);
  // No separator before the first name, after the last, or in place of an
  // empty one; a longer separator between every two names.
  std::string bare = names, spaced;
  // Joining with an empty separator must equal the comma list with every comma removed.
  std::erase(bare, ',');
  EXPECT_EQ(gui_getProcList(""), bare);
  for (char c : names) spaced += c == ',' ? std::string(" | ") : std::string(1, c);
  EXPECT_EQ(gui_getProcList(" | "), spaced);
}

TEST(GuiExports, ProcListStaysInsideItsBufferWithALongSeparator) {
  const std::string separator(1000, '-');
  const std::string list = gui_getProcList(separator.c_str());
  // Nineteen names joined by eighteen 1000-dash separators would need more than 18000 characters.
  // The result is cut to 4095, and its start is still the first name followed by one whole
  // separator.
  EXPECT_EQ(list.size(), 4095u);
  EXPECT_EQ(list.substr(0, 8 + 1000), "gui_init" + separator);
}

TEST(GuiExportsDeath, UnknownProcedureEndsTheProcess) {
  // An unknown name returns nothing to the caller: the process exits with kExitStopped after
  // writing the matched message, hence the death test.
  EXPECT_EXIT(gui_getProcAddress("gui_nothing"), ::testing::ExitedWithCode(kExitStopped),
              "Process, called 'gui_nothing' cannot be loaded");
}

class GuiLevels : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Five captions each cover 0..100, and each shows and sends its own menuID; this load order is
    // the order drawn_ids reports.
    for (int id : {2, 0, -1, -2, 5})
      load(item_def("caption", {"menuID " + std::to_string(id), "pos 0 0", "size 100 100",
                                "caption \"" + std::to_string(id) + "\"",
                                "btnLeft \"cmd " + std::to_string(id) + "\""}));
    cursor(10, 10);
  }
  std::vector<std::string> drawn_ids() {
    std::vector<std::string> ids;
    for (const drawn_text& t : draw()) ids.push_back(t.text);
    return ids;
  }
  std::vector<std::string> clicked_commands() {
    // click clears the records first, so console holds only the commands of this one click.
    click(0);
    return host.console;
  }
};

TEST_F(GuiLevels, LevelAndPopupDecideWhatIsDrawnAndClicked) {
  using v = std::vector<std::string>;
  struct row {
    int level, popup;
    v drawn, clicked;
  };
  // Each row sets level and popup, then lists the captions drawn and the commands one click runs.
  // With popup 5 open, captions 2 and 0 are still drawn but only 5 takes the click. In the last
  // row caption -1 is drawn and clicked twice.
  const row rows[] = {
      {2, -1, {"2", "0", "-1"}, {"cmd 2", "cmd 0", "cmd -1"}},
      {-2, -1, {"-1", "-2"}, {"cmd -1", "cmd -2"}},
      {2, 5, {"2", "0", "5"}, {"cmd 5"}},
      // An open popup takes every click, also from an item that is both.
      {0, 0, {"0", "0"}, {"cmd 0"}},
      {-1, -1, {"-1", "-1"}, {"cmd -1", "cmd -1"}},
  };
  for (const row& r : rows) {
    gui.setmenulevel(r.level, r.popup);
    EXPECT_EQ(drawn_ids(), r.drawn) << "level " << r.level << " popup " << r.popup;
    EXPECT_EQ(clicked_commands(), r.clicked) << "level " << r.level << " popup " << r.popup;
  }
}

TEST_F(GuiTest, PopupOpenedEarlyInTheListTakesTheClickFromLaterItems) {
  load(item_def("caption", {"menuID 1", "pos 0 0", "size 50 50", "btnLeft open", "btnLeft_open 5 popup"}));
  load(item_def("caption", {"menuID 1", "pos 0 0", "size 50 50", "btnLeft later"}));
  cursor(10, 10);
  // The first item opens popup 5, so the second item, at the same place, no longer gets this
  // click.
  click(0);
  EXPECT_EQ(host.console, std::vector<std::string>{"open"});
  EXPECT_EQ(gui.getmenulevel(), 1);
}

TEST_F(GuiTest, LevelSwitchTakesEffectAfterTheWholeList) {
  load(item_def("caption", {"menuID 1", "pos 0 0", "size 50 50", "btnLeft first", "btnLeft_open 3"}));
  load(item_def("caption", {"menuID 1", "pos 0 0", "size 50 50", "btnLeft second", "btnLeft_open 4"}));
  load(item_def("caption", {"menuID 3", "pos 0 0", "size 50 50", "btnLeft \"not yet\""}));
  cursor(10, 10);
  click(0);
  // Both level-1 items run even though the first already switches to level 3, and the level-3 item
  // is not reached in the same click.
  EXPECT_EQ(host.console, (std::vector<std::string>{"first", "second"}));
  // The level ends at 3, the first item's target, not the second's 4; each clicked item sounds
  // once.
  EXPECT_EQ(gui.getmenulevel(), 3);
  EXPECT_EQ(host.sounds, 2);
}

// Every slot of the table holds what the fixture put there, except slot 7.
// A write to slot 64 or -1 would land next to the table, in the library's
// own state: the level and popup must stay, and the sanitizer build reports
// any write beside the table.
TEST_F(GuiTest, TextureSlotsOutsideTheTableAreIgnored) {
  gui.setmenulevel(1, -1);
  // None of these is a slot of the table, so each call must change nothing.
  for (int slot : {64, -1, 65, -64, 1 << 20, INT_MIN}) gui.settexture(slot, 1);
  gui.settexture(7, 4242);
  load(item_def("background", {"menuID 1", "pos 0 0", "size 10 10", "backNormal 7"}));
  draw();
  ASSERT_EQ(host.rects.size(), 1u);
  EXPECT_EQ(host.rects[0].texture, 4242);
  ASSERT_NE(host.texture_table, nullptr);
  // The fixture filled every slot with 1000 plus its number; only slot 7 was changed.
  for (int slot = 0; slot < GUI_TEXTURE_SLOTS; ++slot)
    EXPECT_EQ(host.texture_table[slot], slot == 7 ? 4242 : 1000 + slot) << slot;
  EXPECT_EQ(gui.getmenulevel(), 1);
}

TEST_F(GuiTest, RectangleHandlesPassThroughWhole) {
  load(item_def("caption", {"menuID 1", "pos 0 0", "size 10 10", "backNormal 1"}));
  load(item_def("gauge", {"menuID 1", "pos 0 0", "size 10 10", "backNormal 1", "backSel 2",
                          "optID snd_volume", "gaugeMax 1"}));
  load(item_def("filelist", {"menuID 1", "pos 50 0", "size 10 10", "backNormal 1", "backScrollNormal 3"}));
  draw();
  const std::set<gui_rect_handle> created(host.created.begin(), host.created.end());
  ASSERT_GE(host.rects.size(), 5u);
  for (const drawn_rect& r : host.rects) {
    // The fake host's handles start above 32 bits, so a handle cut to 32 bits on its way to the
    // host would fail here and in the set lookup below.
    EXPECT_GE(r.rect, fake_host::kHandleBase);
    EXPECT_TRUE(created.count(r.rect)) << std::hex << r.rect;
  }
}
