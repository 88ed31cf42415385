// Captions, texts, key inputs and text inputs: what they draw and what their
// clicks do; formats from menu files.
#include "gui/menu_format.h"
#include "gui/tests/gui_fixture.h"

TEST(MenuFormat, OnlyTheConversionsTheItemFills) {
  struct row {
    const char* format;
    format_kind kind;
    int count;
    bool valid;
  };
  // Each row gives a format, the kind of value it fills, how many values there are, and whether it
  // is accepted. Plain and flagged float conversions, %% and %lf pass. %n, star widths, positional
  // $, other letters, L, a width of 999 and a lone trailing % are refused.
  const row rows[] = {
      {"%f %.1f %5.2e %-g", format_kind::floats, 4, true},
      {"vol %3.0f%% %lf", format_kind::floats, 4, true},
      {"%f %f", format_kind::floats, 1, false},  // more conversions than values
      {"%n", format_kind::floats, 4, false},
      {"%*f", format_kind::floats, 4, false},
      {"%.*f", format_kind::floats, 4, false},
      {"%1$f", format_kind::floats, 4, false},
      {"%d", format_kind::floats, 4, false},
      {"%s", format_kind::floats, 4, false},
      {"%Lf", format_kind::floats, 4, false},
      {"%999f", format_kind::floats, 4, false},
      {"100%", format_kind::floats, 4, false},
      {"name: %-10.3s", format_kind::text, 1, true},
      {"%s %s", format_kind::text, 1, false},
      {"%f", format_kind::text, 1, false},
      {"%#s", format_kind::text, 1, false},
      {"", format_kind::text, 1, true},
  };
  for (const row& r : rows) EXPECT_EQ(menu_format_valid(r.format, r.kind, r.count), r.valid) << r.format;

  char out[255];
  const float values[4] = {0.5f, 2.0f, -1.0f, 3.0f};
  EXPECT_TRUE(menu_format_floats(out, "v %.2f%% %g", values, 4));
  // %.2f of 0.5 gives "0.50", %% gives a literal percent sign, and %g of 2.0 gives "2"; the last
  // two values go unused.
  EXPECT_STREQ(out, "v 0.50% 2");
  EXPECT_FALSE(menu_format_floats(out, "v %n", values, 4));
  // A refused format leaves an empty string rather than the buffer's old contents.
  EXPECT_STREQ(out, "");
  EXPECT_TRUE(menu_format_text(out, "[%s]", "abc"));
  EXPECT_STREQ(out, "[abc]");
  // A long result is cut to 254 characters.
  EXPECT_TRUE(menu_format_floats(out, "%200f %200f", values, 4));
  EXPECT_EQ(std::strlen(out), 254u);
}

TEST_F(GuiTest, CaptionDrawsItsSettingsAtItsTextPosition) {
  load(item_def("caption", {"menuID 1", "pos 100 200", "size 50 40", "font 1", "align right",
                            "caption \"%.2f %.0f %.1f|\" snd_volume WND_WIDTH nothing"}));
  const auto& texts = draw();
  ASSERT_EQ(texts.size(), 1u);
  // snd_volume 0.5 is printed as %.2f, WND_WIDTH matches wnd_width ignoring case and gives 640,
  // and an unknown name reads as -1.0.
  EXPECT_EQ(texts[0].text, "0.50 640 -1.0|");
  EXPECT_EQ(texts[0].font, 1);
  EXPECT_EQ(texts[0].align, 2);
  EXPECT_FLOAT_EQ(texts[0].x, 110.0f);  // half the font height (20) inside
  // 210 = 200 + (40 - 20) / 2, using font 1's height of 20.
  EXPECT_FLOAT_EQ(texts[0].y, 210.0f);  // line centred in the 40 high item
  // The item's rectangle is placed at its own pos and size.
  EXPECT_EQ(host.placed[host.created.back()].x, 100.0f);
  EXPECT_EQ(host.placed[host.created.back()].h, 40.0f);
}

TEST_F(GuiTest, RefusedFormatsShowNothingAndAreReported) {
  load(item_def("caption", {"menuID 1", "caption \"%s %n\""}) + item_def("text", {"menuID 1", "mask %f"}));
  // Both formats are refused at load, with one output line each: the caption's for %n, and the
  // text item's because %f does not fit a string.
  EXPECT_EQ(host.output.size(), 2u);
  for (const drawn_text& t : draw()) EXPECT_EQ(t.text, "");
}

TEST_F(GuiTest, TextureOrderNormalChangedHoveredDisabled) {
  // backch holds while snd_menu = 1 and aa_lines < 1; enabled while snd_volume > 0.
  load(item_def("caption", {"menuID 1", "pos 100 0", "size 50 10", "backNormal 1", "backSel 3",
                            "backch 2 snd_menu 1 aa_lines 1", "backch_op OP_EQUAL OP_LESS",
                            "enparam snd_volume 0 4", "enparam_op OP_GREATER"}));
  cursor(0, 5);
  // The cursor is outside and both conditions hold, so backch's slot 2 replaces backNormal.
  EXPECT_EQ(drawn_slots(), std::vector<int>{2});
  host.numeric_values[2] = 1.0f;  // aa_lines: B fails
  EXPECT_EQ(drawn_slots(), std::vector<int>{1});
  cursor(100, 5);  // half-open: the left edge is over the item
  EXPECT_EQ(drawn_slots(), std::vector<int>{3});
  cursor(150, 5);
  // x 150 is pos plus size, the excluded right edge.
  EXPECT_EQ(drawn_slots(), std::vector<int>{1});
  cursor(120, 5);
  host.numeric_values[0] = 0.0f;  // disabled even under the cursor
  // enparam's last number, 4, is the slot used while disabled.
  EXPECT_EQ(drawn_slots(), std::vector<int>{4});
  click(0);
  EXPECT_EQ(host.sounds, 0);
}

TEST_F(GuiTest, BackgroundIsHoveredStrictlyInsideAndIgnoresClicks) {
  load(item_def("background", {"menuID 1", "pos 100 0", "size 50 10", "backNormal 1", "backSel 3",
                               "btnLeft quit"}));
  // Unlike a caption, both edges, 100 and 150, count as outside.
  const std::pair<int, int> cases[] = {{100, 1}, {101, 3}, {149, 3}, {150, 1}};
  for (auto [x, slot] : cases) {
    cursor(x, 5);
    EXPECT_EQ(drawn_slots(), std::vector<int>{slot}) << x;
    EXPECT_TRUE(host.texts.empty());
  }
  cursor(120, 5);
  click(0);
  // btnLeft is ignored on a background: no command and no sound.
  EXPECT_TRUE(host.console.empty());
  EXPECT_EQ(host.sounds, 0);
}

TEST_F(GuiTest, CaptionClicksRunCommandsAndMoveLevelsAndPopups) {
  load(item_def("caption", {"menuID 1", "pos 0 0", "size 50 50", "btnLeft /a /b", "btnRight /r",
                            "btnLeft_open 5 popup", "btnRight_open 0 close_popup"}));
  cursor(10, 10);
  click(0);
  // btnLeft runs both words as separate commands, with one sound for the click.
  EXPECT_EQ(host.console, (std::vector<std::string>{"/a", "/b"}));
  EXPECT_EQ(host.sounds, 1);
  // The popup is open at once; the caption is no popup item, so it now misses clicks.
  click(0);
  EXPECT_TRUE(host.console.empty());
  gui.setmenulevel(1, -1);
  click(1);
  EXPECT_EQ(host.console, std::vector<std::string>{"/r"});
  // Button 2 has no command here and gives no sound either.
  click(2);
  EXPECT_TRUE(host.console.empty());
  EXPECT_EQ(host.sounds, 0);
  cursor(50, 10);
  // x 50 is the excluded right edge, so the click misses.
  click(0);
  EXPECT_TRUE(host.console.empty());
}

TEST_F(GuiTest, ClosePopupNeedsATarget) {
  load(item_def("caption", {"menuID 5", "pos 0 0", "size 50 50", "btnLeft_open -1 close_popup",
                            "btnRight_open 0 close_popup"}));
  cursor(10, 10);
  gui.setmenulevel(1, 5);
  click(0);
  click(0);  // still open: target -1 does nothing
  // Only the second click's sound is counted: target -1 left the popup open, so its item still
  // received that click.
  EXPECT_EQ(host.sounds, 1);
  click(1);
  click(1);  // closed: the popup item no longer receives clicks
  // Target 0 closed the popup on the first right click, so the second reaches no item.
  EXPECT_EQ(host.sounds, 0);
}

TEST_F(GuiTest, TextShowsItsStringSetting) {
  load(item_def("text", {"menuID 1", "mask \"Name: %s\"", "strid player_name", "btnLeft go"}));
  load(item_def("text", {"menuID 1", "mask \"<%s>\"", "strid 7"}));
  const auto& texts = draw();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Name: driver");
  // strid 7 is past the three string settings, so %s receives an empty string; the lowercase key
  // works like strID.
  EXPECT_EQ(texts[1].text, "<>");
}

TEST_F(GuiTest, KeyInputShowsTheBoundKeyAndArmsCapture) {
  load(item_def("keyinput", {"menuID 1", "pos 0 0", "size 50 10", "mask \"fwd: %s\"", "cKey GAMEKEY_BACKWARD"}));
  load(item_def("keyinput", {"menuID 1", "pos 0 20", "size 50 10", "mask \"%s\"", "cKey -3"}));
  load(item_def("keyinput", {"menuID 1", "pos 0 40", "size 50 10", "cKey 2", "enparam aa_lines 1 0"}));
  const auto& texts = draw();
  ASSERT_EQ(texts.size(), 3u);
  // GAMEKEY_BACKWARD maps to action 1, which the host names KEY1.
  EXPECT_EQ(texts[0].text, "fwd: KEY1");
  EXPECT_EQ(texts[1].text, "");

  // A click anywhere sounds once per enabled key input; only the hit one arms.
  cursor(500, 500);
  click(0);
  // Two sounds although nothing is hit, one for each enabled key input; the third is disabled
  // while aa_lines is 0.
  EXPECT_EQ(host.sounds, 2);
  EXPECT_EQ(host.key_input.active, 0);
  cursor(10, 25);  // the one whose action is out of range arms nothing
  click(1);
  EXPECT_EQ(host.key_input.active, 0);
  cursor(10, 5);
  click(1);
  // The hit key input arms capture of its action, 1.
  EXPECT_EQ(host.key_input.active, 1);
  EXPECT_EQ(host.key_input.action, 1);
}

TEST_F(GuiTest, TextInputEditsItsSettingWithinTheFieldSize) {
  load(item_def("textinput", {"menuID 1", "pos 0 0", "size 50 10", "mask \"[%s]\"", "strID lastrace",
                              "maxLength 1000"}));
  load(item_def("textinput", {"menuID 1", "pos 0 20", "size 50 10", "strID player_name"}));
  load(item_def("textinput", {"menuID 1", "pos 0 40", "size 50 10", "strID 12"}));
  cursor(10, 5);
  click(0);
  // One click sounds once for each of the three text inputs, as with key inputs.
  EXPECT_EQ(host.sounds, 3);
  EXPECT_EQ(host.text_input.active, 1);
  EXPECT_EQ(host.text_input.strIndex, 1);
  // maxLength 1000 is held to 254, a settings text's 255 bytes less the terminator; strIndex 1 is
  // lastrace.
  EXPECT_EQ(host.text_input.maxLength, 254);
  EXPECT_STREQ(host.text_input.text, "track1");

  host.blink = 1;
  // While the host's blink is on, the raw text is shown with a trailing underscore in place of the
  // mask.
  EXPECT_EQ(draw()[0].text, "track1_");
  host.blink = 0;
  EXPECT_EQ(draw()[0].text, "[track1]");

  host.text_input = textinput_state{};
  cursor(10, 25);
  click(0);
  // With no maxLength key, the field takes 30.
  EXPECT_EQ(host.text_input.maxLength, 30);
  host.text_input = textinput_state{};
  cursor(10, 45);  // no such setting: nothing to edit
  click(0);
  EXPECT_EQ(host.text_input.active, 0);
}
