/*
 * Implements the procedures the menu library calls back: click sound, action lookup and key names,
 * textured rectangles, setting changes and text drawing, each doing nothing or returning 0 when an
 * engine part it needs is missing. It also pushes the sound and line smoothing settings to the
 * engine, and menus_take_click hands a held left or right button to the menus once, at the point
 * where it was pressed.
 */
#include "game/menus/host_procs.h"

#include <cstdio>
#include <initializer_list>

#include "common/text_utils.h"
#include "console/preflist.h"
#include "core/sound/core_sound.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/input/keys.h"
#include "game/menus/page_notice.h"
#include "game/settings/settings.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"

namespace {
mox23_quad* as_quad(gui_rect_handle h) { return reinterpret_cast<mox23_quad*>(h); }
}  // namespace

void gui_proc_sound() {
  if (setting(SET_SND_MENU) == 1 && game.click_sound) game.click_sound->command(CMD_PLAY);
}

// gamekey_list is filled in action order, so the index found here is an action index.
int gui_proc_action_index(const char* name) { return preflist_index(gamekey_list, name); }

const char* gui_proc_action_key(int index) {
  static char name[255];
  // An index outside the actions asks for key -1 and gives an empty name; the buffer is shared by
  // every call, so each call overwrites the name returned before.
  keynames_get((index >= 0 && index < ACTION_COUNT) ? action_key(index) : -1, name);
  return name;
}

gui_rect_handle gui_proc_rect_create() {
  // A 0 handle comes back without a sprite, and the set and draw procedures below ignore a 0
  // handle.
  if (!engine || !engine->sprite) return 0;
  return reinterpret_cast<gui_rect_handle>(engine->sprite->create_quad());
}

void gui_proc_rect_set(gui_rect_handle quad, float x, float y, float w, float h) {
  if (!quad || !engine || !engine->sprite || !engine->window) return;
  as_quad(quad)->set(x, y, w, h, static_cast<float>(engine->window->height), engine->sprite->scale_x,
                     engine->sprite->scale_y, 0, 1, 0, 1);
  engine->sprite->upload_quad(as_quad(quad));
}

void gui_proc_rect_draw(gui_rect_handle quad, const int32_t* textures, int index) {
  // Slots past the texture list were never loaded and are not drawn.
  if (!quad || !textures || index < 0 || index >= game.menu_texture_count || !engine) return;
  engine->texture->set_texturing(1);
  engine->sprite->draw_quad(as_quad(quad), reinterpret_cast<const uint32_t*>(textures), index);
}

int gui_proc_setting(const char* name, int index, float value) {
  // The value as a gauge's "seta" line carries it (six decimals), so that a
  // gauge sets what the line would set.
  char typed[64];
  snprintf(typed, sizeof typed, "%f", static_cast<double>(value));
  double sent = value;
  str_to_number(typed, &sent);
  // E.g. 0.1f reads as 0.100000001 as a double but prints as "0.100000", so sent becomes 0.1; a
  // null name picks the setting by index.
  return name ? setting_set_named(name, sent, typed) : setting_set(index, sent, typed);
}

int gui_proc_drawtext(int font, float x, float y, const char* text, int align) {
  if (!engine || !engine->text || font < 0 || font >= MOX23_FONT_COUNT) return 0;
  engine->text->draw_text(font, x, y, text, align);
  return 1;
}

void snd_apply_settings() {
  if (sound_settings) {
    sound_settings->master = static_cast<int32_t>(setting(SET_SND_MASTER));
    // E.g. a volume of 75 becomes 0.75.
    sound_settings->volume = setting(SET_SND_VOLUME) / 100.0f;
    sound_settings->mixer = static_cast<int32_t>(setting(SET_SND_MIXER));
  }
  // The core may not provide this proc; then the channel setting is simply not applied.
  if (corep.snd_reversechannels) corep.snd_reversechannels(static_cast<int>(setting(SET_SND_REVERSE)));
}

void game_apply_menu_settings() {
  snd_apply_settings();
  if (engine && engine->render) engine->render->set_line_smoothing(setting(SET_AA_LINES) == 1);
}

namespace {
// A pending click of a mouse button (key 1 or 2) given to the menus where it
// was pressed: the pointer may have moved on since.
void click_menus(int key) {
  int32_t at[2];
  const mox23_sprite* sprite = engine ? engine->sprite : nullptr;
  if (gui.updatecursor && sprite && sprite->scale_x > 0 && sprite->scale_y > 0 && mouse_press_point(key, at))
    gui.updatecursor(static_cast<int>(at[0] / sprite->scale_x), static_cast<int>(at[1] / sprite->scale_y));
  page_notice_click();
  // Left button (key 1) is menu button 0, right button (key 2) is menu button 1.
  gui.menuproc(key == 1 ? 0 : 1);
  // Clearing keydown makes a held button count as one click; the settings are reapplied because
  // the click may have changed them.
  input.keydown[key] = 0;
  game_apply_menu_settings();
}
}  // namespace

void menus_take_click() {
  if (!screen.menu_active || !gui.menuproc) return;
  // Left is tested before right, so with both held only the left click is taken on this call.
  if (input.keydown[1]) click_menus(1);
  else if (input.keydown[2]) click_menus(2);
}
