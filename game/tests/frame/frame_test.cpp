// The rendering pass and the say lines against the recording engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text_utils.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/menus/help_popups.h"
#include "game/menus/host_procs.h"
#include "game/shared/core_binding.h"
#include "game/tests/support/engine_tree.h"

namespace {

class Frame : public EngineTree {
 protected:
  void SetUp() override {
    EngineTree::SetUp();
    fake_engine_.i.elapsed = 3000;
    gui.draw = [] { fake::note("gui_draw"); };
    game.menu_texture_count = 5;  // the console's background among them
  }
  void TearDown() override {
    gui = {};
    EngineTree::TearDown();
  }

  static std::vector<std::string>& calls() { return fake::calls(); }
  static bool drawn(const std::string& call) {
    return std::find(calls().begin(), calls().end(), call) != calls().end();
  }
  // Position of the first call that starts with `prefix`; -1 when none.
  static int at(const std::string& prefix) {
    for (size_t i = 0; i < calls().size(); i++)
      if (calls()[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

// What covers what on the screen: inside one scene the world, then the say
// lines, the menus, the pointer over them, the console and the frame rate on
// top; the finished scene is shown once, at the end.
TEST_F(Frame, DrawsItsLayersInOrder) {
  corep.core_render_blend = [](obj_world*) { fake::note("world"); };
  say("hello", 6500);
  screen.console_open = 1;
  game_render_frame();
  corep = {};
  int last = -1;
  for (const char* layer : {"begin_scene", "world", "text 84 hello", "gui_draw", "cursor 16",
                            "text 4 ",  // the console's first line
                            "text 2 fps", "end_scene", "present"}) {
    const int now = at(layer);
    ASSERT_NE(now, -1) << "missing: " << layer;
    EXPECT_GT(now, last) << "out of order: " << layer;
    last = now;
  }
  EXPECT_EQ(calls().back(), "present");
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "present"), 1);
}

TEST_F(Frame, EveryFrameStartsClean) {
  const struct {
    int menu;
    uint8_t solid;
  } cases[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  for (const auto& c : cases) {
    fake::calls().clear();
    screen.menu_active = c.menu;
    screen.solid_fill = c.solid;
    game_render_frame();
    for (const char* clear : {"clear_color", "clear_depth"}) {
      EXPECT_NE(at(clear), -1) << clear << " " << c.menu << " " << int(c.solid);
      EXPECT_LT(at(clear), at("begin_scene")) << clear << " " << c.menu << " " << int(c.solid);
    }
    EXPECT_EQ(drawn("solid " + std::to_string(c.solid)), true);
    EXPECT_EQ(drawn("cursor 16"), c.menu == 1);
    EXPECT_EQ(drawn("gui_draw"), c.menu == 1);
  }
}

// The finish message and the other say lines keep clear of the menus' title
// at the top left when the menus come up over the race.
TEST_F(Frame, SayLinesMoveBelowTheMenusTitle) {
  say("^3Be\xe9rkezt\xe9l a c\xe9lba 00:42:17 id\xf6vel!", 6500);
  for (int menu : {0, 1}) {
    fake::calls().clear();
    screen.menu_active = menu;
    game_render_frame();
    EXPECT_NE(at(menu ? "text 84 ^3Be" : "text 18 ^3Be"), -1) << menu;
  }
}

TEST_F(Frame, CountersAreDrawnOnlyWhenSwitchedToOne) {
  screen.show_fps = 5;  // /com_showfps 5 stores 5: the counter is drawn only at 1
  screen.show_statistics = 0;
  game_render_frame();
  EXPECT_EQ(at("text 2 fps"), -1);
  EXPECT_EQ(at("text 400 "), -1);
}

TEST_F(Frame, SayLinesStackAgeAndGoInTheirOrder) {
  screen.menu_active = 0;
  say("first", 6500);
  fake_engine_.i.now = 1000;
  say("second", 6500);
  fake_engine_.i.now = 2000;
  say("third", 6500);
  game_render_frame();
  EXPECT_LT(at("text 18 first"), at("text 36 second"));
  EXPECT_LT(at("text 36 second"), at("text 54 third"));

  // The first runs out at 6500 ms: still drawn in that frame, gone in the
  // next, and the others move up.
  fake_engine_.i.now = 6500;
  fake::calls().clear();
  game_render_frame();
  EXPECT_NE(at("text 18 first"), -1);
  fake_engine_.i.now = 6600;
  fake::calls().clear();
  game_render_frame();
  EXPECT_EQ(at("text 18 first"), -1);
  EXPECT_NE(at("text 18 second"), -1);
  EXPECT_NE(at("text 36 third"), -1);

  console_run("/draw2d 0");  // the command hides them
  EXPECT_EQ(screen.draw_2d, 0);
  fake::calls().clear();
  game_render_frame();
  EXPECT_EQ(at("text 18 "), -1);
}

// A page with a full-screen background paints over what came before it: the
// prompt of a key or text capture comes after the last pass of the menu, its
// background textured although the menu's last text left texturing off.
TEST_F(Frame, CapturePromptsAreDrawnOverTheMenu) {
  struct still_quad : mox23_quad {
    void set(float, float, float, float, float, float, float, float, float, float, float) override {}
    void destroy() override {}
  } quads[2];
  gui.draw = [] {
    fake::note("gui_draw");
    engine->texture->set_texturing(0);
  };
  const struct {
    int popup;
    uint8_t* active;
    const char* caption;
  } prompts[] = {{HELP_KEY, &input.key_input.active, "Press a key"}, {HELP_TEXTINPUT, &input.text_input.active, "Type it"}};
  for (const auto& p : prompts) {
    help_popups[p.popup] = helpdef{};
    str_copy_pad(p.caption, help_popups[p.popup].caption, sizeof help_popups[p.popup].caption);
    help_popups[p.popup].back = 2;
    help_popups[p.popup].quad = &quads[p.popup];
  }
  for (const auto& p : prompts) {
    fake::calls().clear();
    *p.active = 1;
    game_render_frame();
    *p.active = 0;
    const auto last_menu = std::find(calls().rbegin(), calls().rend(), "gui_draw");
    ASSERT_NE(last_menu, calls().rend());
    const int after_menu = static_cast<int>(calls().rend() - last_menu);
    const int back = at("quad 2");
    ASSERT_GE(back, after_menu) << p.caption;
    EXPECT_EQ(calls()[back - 1], "texturing 1") << p.caption;
    EXPECT_GT(at(std::string("text 0 ") + p.caption), back) << p.caption;
  }
  for (const auto& p : prompts) help_popups[p.popup] = helpdef{};
}

TEST_F(Frame, PopupsWithoutABackgroundDrawOnlyTheirText) {
  help_popups[HELP_KEY] = helpdef{};
  str_copy_pad("Press a key", help_popups[HELP_KEY].caption, sizeof help_popups[HELP_KEY].caption);
  help_popups[HELP_KEY].back = -1;
  input.key_input.active = 1;
  game_render_frame();
  EXPECT_EQ(at("quad "), -1);
  EXPECT_NE(at("text 0 Press a key"), -1);
}

}  // namespace
