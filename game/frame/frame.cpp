#include "game/frame/frame.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/text_utils.h"
#include "core/free_camera.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/console/say_lines.h"
#include "game/frame/console_draw.h"
#include "game/frame/input_step.h"
#include "game/input/keys.h"
#include "game/menus/help_popups.h"
#include "game/menus/page_notice.h"
#include "game/race/race.h"
#include "game/settings/settings.h"
#include "game/settings/window_sizes.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"
#include "game/world/loaded_race.h"
#include "game/world/world_list.h"

namespace {

// The say lines stand at the top left; while the menus are up they stand
// below the title line the pages carry there (from 24 to 72).
constexpr float SAY_TOP = 18, SAY_TOP_UNDER_TITLE = 84;

void draw_statistics() {
  mox23_render* r = engine->render;
  char line[64];
  snprintf(line, sizeof line, "%ifps", static_cast<int>(r->get_fps()));
  engine->text->draw_text(1, 800, 400, line, 0);
  snprintf(line, sizeof line, "avg %ifps", static_cast<int>(r->get_average_fps()));
  engine->text->draw_text(1, 800, 420, line, 0);
  snprintf(line, sizeof line, "%i frames", static_cast<int>(r->get_frame_count()));
  engine->text->draw_text(1, 800, 440, line, 0);
  snprintf(line, sizeof line, "running: %i sec", engine->input->get_elapsed() / 1000);
  engine->text->draw_text(1, 800, 460, line, 0);
  snprintf(line, sizeof line, "triangles: %i", r->get_polygon_count());
  engine->text->draw_text(1, 800, 480, line, 0);
}

void draw_frame_rate() {
  char line[32];
  snprintf(line, sizeof line, "fps%i", static_cast<int>(engine->render->get_fps()));
  engine->text->draw_text(1, 1010, 2, line, 2);
}

// Two passes (opaque, then alpha-tested) with alphatest 1, one pass in list
// order with 0, nothing for other values.
void draw_world() {
  const float alphatest = setting(SET_ALPHATEST);
  if (alphatest == 0) {
    world_draw_all();
  } else if (alphatest == 1 && corep.core_render_blend) {
    corep.core_render_blend(world_root);
  }
}

void draw_key_refusal() {
  char text[320];
  snprintf(text, sizeof text, "%s\xA4^7Press another key (Esc keeps the old one).", key_refusal());
  helpdef_draw_caption(HELP_KEY, text);
}

}  // namespace

void game_frame() {
  screen.light_angle += 0.01f;
  if (screen.light_angle > 6.2831855f) screen.light_angle -= 6.2831855f;
  engine->shader->light[0] = std::cos(screen.light_angle) * 30;
  engine->shader->light[1] = 10;
  engine->shader->light[2] = std::sin(screen.light_angle) * 30;
  if (corep.blink_proc) corep.blink_proc();
  int32_t cursor[2];
  engine->input->get_cursor(cursor, 1);
  if (gui.updatecursor) gui.updatecursor(cursor[0], cursor[1]);
  game_input_proc();
  race_proc();
  world_collide_all();
  world_remove_dead();
  world_update_all();
  game_render_frame();
}

void game_render_frame() {
  mox23_render* r = engine->render;
  mox23_texture* t = engine->texture;
  // Every frame starts clean: the sky and the land do not cover every pixel
  // (off the land's edge, under the horizon), and whatever a frame leaves
  // uncovered must not show the last one.
  r->clear_color();
  r->clear_depth();
  r->set_depth_test(1);
  r->set_solid(screen.solid_fill);
  r->begin_scene();
  r->reset_state();
  const Vector3 eye = camera->position + camera->eye_offset;
  const Vector3 at = eye + camera->direction;
  r->set_camera(eye.x, eye.y, eye.z, at.x, at.y, at.z, camera->up.x, camera->up.y, camera->up.z);
  t->set_texturing(1);
  if (!current_race.race_stopped) draw_world();
  t->set_texturing(0);
  r->set_lighting(0);
  r->set_solid(1);
  r->set_color(1, 1, 1);
  if (screen.show_statistics == 1) draw_statistics();
  if (screen.draw_2d) {
    if (current_race.player_car && !current_race.race_stopped) current_race.player_car->drawHud();
    sayline_draw(&say_head, screen.menu_active ? SAY_TOP_UNDER_TITLE : SAY_TOP);
    race_draw_hud();
  }
  r->set_color(1, 0, 1);
  t->set_texturing(1);
  if (screen.menu_active && gui.draw) {
    renderer_setting_settle();  // the switches show what the next start uses
    gui.draw();
    gui.draw();
    // The prompts go over the menu: a page's full-screen background would
    // hide whatever was drawn before it.
    if (input.text_input.active) helpdef_draw(HELP_TEXTINPUT, nullptr);
    // A refused key is explained in the prompt, which waits for another.
    if (input.key_input.active && key_refusal()[0]) draw_key_refusal();
    else if (input.key_input.active) helpdef_draw(HELP_KEY, nullptr);
    window_size_warning_draw(setting_text(STR_RENDERER), window_setting(), setting(SET_WND_FULLSCREEN) != 0);
    page_notice_draw();
  }
  r->set_color(1, 1, 1);
  t->set_texturing(1);
  if (screen.menu_active) engine->sprite->draw_cursor(game.cursor_texture, 0, 16);
  if (screen.console_open) {
    t->set_texturing(1);
    con_draw(screen.console_scroll);
  }
  if (screen.show_fps == 1) draw_frame_rate();
  t->set_texturing(0);
  r->end_scene();
  r->present();
}

void game_loadscreen_file(const char* file_name) {
  if (setting(SET_LOAD_SHOWCONSOLE) == 1 || !engine || !gui.draw) return;
  const int level = gui.getmenulevel();
  gui.setmenulevel(-100, -1);
  engine->texture->set_texturing(1);
  engine->render->begin_scene();
  engine->text->use_color(7);
  engine->texture->set_texturing(1);
  gui.draw();
  char lower[255];
  str_copy_pad(file_name ? file_name : "", lower, sizeof lower);
  for (char* c = lower; *c; c++) *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
  helpdef_draw(HELP_LOADFILE, lower);
  engine->render->end_scene();
  engine->render->present();
  gui.setmenulevel(level, -1);
}

void game_loadscreen_console() {
  if (setting(SET_LOAD_SHOWCONSOLE) == 0 || !engine) return;
  engine->texture->set_texturing(1);
  engine->render->begin_scene();
  engine->text->use_color(7);
  engine->texture->set_texturing(1);
  if (gui.draw) gui.draw();
  con_draw(screen.console_scroll);
  engine->render->end_scene();
  engine->render->present();
}

void game_loadscreen_print(const char* text) {
  if (setting(SET_LOAD_SHOWCONSOLE) == 0) return;
  con_printf("^8%s", text);
  game_loadscreen_console();
}
