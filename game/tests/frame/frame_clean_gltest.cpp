// Every frame of the running game starts clean, and the console, the race
// menu and the pointer are drawn whole over whatever the world left, with
// each renderer. Before a frame the back buffer is painted a colour no scene
// has; none of it may survive the frame, in views where the sky and the land
// leave pixels uncovered (off the land's edge, after a camera change, high
// above it). The console and the race menu, opened with their keys, read back
// as they do over no world at all, also behind an object that leaves an open
// shader slot, moved matrices, the alpha test and lighting on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/preflist.h"
#include "core/world/obj_world.h"
#include "game/console/console_run.h"
#include "game/frame/frame.h"
#include "game/input/keys.h"
#include "game/settings/settings.h"
#include "game/tests/support/race_world.h"
#include "game/tests/support/running_game.h"
#include "game/tests/support/screen_pixels.h"
#include "game/world/world_list.h"

namespace {

using namespace running_game;
using screen_pixels::area;
using screen_pixels::picture;

// The console's log lines (not its blinking prompt, not the frame rate in
// the corner) and the race menu's panel with the pointer in it.
constexpr area kConsoleLines{0, 0, 880, 470}, kRaceMenuPanel{340, 165, 685, 585};
constexpr int kPointerX = 600, kPointerY = 400;

// Draws nothing and leaves behind what a careless object could.
struct careless_object : obj_world {
  int slot;
  explicit careless_object(int shader_slot) : obj_world(Vector3(0, 0, 0)), slot(shader_slot) {}
  int getType() override { return 9999; }
  void draw() override {
    engine->render->push_state();
    engine->render->rotate(40, 1, 0, 0);
    engine->render->translate(3, -7, 2);
    if (slot >= 0) engine->texture->begin_shader(slot);
    engine->render->set_alpha_test(1);
    engine->render->set_lighting(1);
    engine->render->set_culling(0);
    engine->render->set_color(0, 0, 0);
  }
};

int first_shader_slot() {
  mox23_texture* t = engine->texture;
  for (int i = 0; i < t->max_shaders(); i++)
    if (t->get_shader_name(i) && t->get_shader_name(i)[0]) return i;
  return -1;
}

// A frame drawn on a back buffer painted magenta: how many pixels kept it.
int pixels_left_from_before() {
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
  game_render_frame();
  return screen_pixels::pixels_of(screen_pixels::last_frame(), 255, 0, 255);
}

// The same frame drawn without the world (the setting that leaves it out).
picture without_the_world() {
  preflist_set_value(numeric_list, SET_ALPHATEST, 2);
  game_render_frame();
  preflist_set_value(numeric_list, SET_ALPHATEST, 1);
  return screen_pixels::last_frame();
}

// Pixels of an area that the world changed under the 2-D layer.
int spoiled(area a) {
  game_render_frame();
  const picture over_world = screen_pixels::last_frame();
  return screen_pixels::differing(over_world, without_the_world(), a);
}

struct view {
  const char* name;
  float x, y, z, yaw;
  int camera_changes;
  bool careless;
};

int frames_start_clean(const char* renderer) {
  const std::string tree = race_world::copy_game_tree("kordax_clean");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  if (!race_world::start_game(renderer)) return fail("start-up");
  race_world::stepped_clock clock(engine);  // the clock and the cursor's blink stand still between pictures
  console_run("/loadrace demo");
  if (!current_race.player_car) return fail("no car");
  const view views[] = {
      {"on the start line", 40, 0.5f, 140, -90, 0, false},
      {"in the lake", 0, 0, 0, 0, 0, false},
      {"off the land", 260, 0, 0, 90, 0, false},
      {"off the land, another camera", 260, 0, 0, 90, 1, false},
      {"above the land, behind a careless object", -300, 60, -300, 45, 1, true},
  };
  for (const view& v : views) {
    if (v.careless) world_append(new careless_object(first_shader_slot()));
    obj_world* car = current_race.player_car;
    car->position = Vector3(v.x, v.y, v.z);
    car->setFloat(ATTR_YAW, v.yaw);
    for (int i = 0; i < v.camera_changes; i++) press(keynames_index("C"));
    for (int i = 0; i < 3; i++) {
      clock.advance(20);
      pump();
    }
    const int left = pixels_left_from_before();

    press(keynames_index("Tab"));
    if (!screen.console_open) return fail("Tab did not open the console");
    const int console = spoiled(kConsoleLines);
    press(keynames_index("Tab"));

    key_down(VK_ESCAPE);
    key_up(VK_ESCAPE);
    pump();
    if (!screen.menu_active) return fail("Esc did not open the race menu");
    engine->input->set_cursor(static_cast<int>(kPointerX * engine->sprite->scale_x),
                              static_cast<int>(kPointerY * engine->sprite->scale_y));
    const int menu = spoiled(kRaceMenuPanel);
    key_down(VK_ESCAPE);
    key_up(VK_ESCAPE);
    pump();

    fprintf(stderr, "%s, %s: %d pixels from before, console %d, race menu %d spoiled\n", renderer, v.name, left,
            console, menu);
    if (left != 0) return fail("pixels of an earlier frame survived");
    if (console != 0) return fail("the console is not drawn whole over the world");
    if (menu != 0) return fail("the race menu is not drawn whole over the world");
  }
  quit();
  std::filesystem::remove_all(tree);
  return 0;
}

class FrameClean : public ::testing::TestWithParam<const char*> {};

TEST_P(FrameClean, NothingOfAnEarlierFrameAndThe2dLayerWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(frames_start_clean(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Renderers, FrameClean,
                         ::testing::Values("OpenGL", "OpenGL_noshader", "DirectX9", "DirectX9_noshader"));

}  // namespace
