#include "game/host_procs.h"

#include <initializer_list>

#include "console/preflist.h"
#include "core/core_sound.h"
#include "core/free_camera.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/core_binding.h"
#include "game/game_state.h"
#include "game/keys.h"
#include "game/loaded_race.h"
#include "game/menu_popup.h"
#include "game/settings.h"
#include "game/world_list.h"

namespace {
mox23_quad* as_quad(gui_rect_handle h) { return reinterpret_cast<mox23_quad*>(h); }

// A one-shot action: its key's press is taken once.
bool take_press(int action) {
  const int key = action_key(action);
  if (!input.keydown[key]) return false;
  input.keydown[key] = 0;
  return true;
}

// A held action: its key stays marked while it is down.
bool held(int action) { return input.keydown[action_key(action)] != 0; }
}  // namespace

void gui_proc_sound() {
  if (setting(SET_SND_MENU) == 1 && game.click_sound) game.click_sound->command(CMD_PLAY);
}

int gui_proc_action_index(const char* name) { return preflist_index(gamekey_list, name); }

const char* gui_proc_action_key(int index) {
  static char name[255];
  keynames_get((index >= 0 && index < ACTION_COUNT) ? action_key(index) : -1, name);
  return name;
}

gui_rect_handle gui_proc_rect_create() {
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

int gui_proc_drawtext(int font, float x, float y, const char* text, int align) {
  if (!engine || !engine->text || font < 0 || font >= MOX23_FONT_COUNT) return 0;
  engine->text->draw_text(font, x, y, text, align);
  return 1;
}

void snd_apply_settings() {
  if (sound_settings) {
    sound_settings->master = static_cast<int32_t>(setting(SET_SND_MASTER));
    sound_settings->volume = setting(SET_SND_VOLUME) / 100.0f;
    sound_settings->mixer = static_cast<int32_t>(setting(SET_SND_MIXER));
  }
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
  menu_click(key == 1 ? 0 : 1);
  input.keydown[key] = 0;
  game_apply_menu_settings();
}

void act_on_input() {
  if (screen.menu_active && gui.menuproc) {
    if (input.keydown[1]) click_menus(1);
    else if (input.keydown[2]) click_menus(2);
  }
  if (input.keydown[KEY_ESCAPE] && current_race.race_loaded && !current_race.race_stopped) {
    show_menu(!screen.menu_active, menu_reason::escape);
    input.keydown[KEY_ESCAPE] = 0;
  } else if (input.keydown[KEY_ESCAPE] && screen.menu_active && gui.getmenulevel && gui.setmenulevel) {
    // Out of a race, Esc leaves any page for the main menu, as its Main menu
    // button does: a page whose buttons lie out of reach never holds the
    // player.
    if (gui.getmenulevel() != MENU_LEVEL_MAIN) gui.setmenulevel(MENU_LEVEL_MAIN, -1);
    input.keydown[KEY_ESCAPE] = 0;
  }
  if (screen.menu_active) return;
  obj_world* const car = current_race.player_car;
  // One-shot actions take their press once and send their command to the
  // player's car; a press with no car is taken all the same.
  const struct {
    int action, code;
  } one_shot[] = {
      {ACTION_RETURN, CMD_CARRETURN},       {ACTION_SHIFTUP, CMD_GEAR_UP},
      {ACTION_SHIFTDOWN, CMD_GEAR_DOWN},    {ACTION_CAMERANEXT, CMD_CAMERA_NEXT},
      {ACTION_CAMERAPREV, CMD_CAMERA_PREV},
  };
  for (const auto& a : one_shot)
    if (take_press(a.action) && car) car->command(a.code);
  // Held actions drive the car every frame while their keys stay down.
  if (!car) return;
  if (held(ACTION_FORWARD)) car->move(1.0f);
  if (held(ACTION_BACKWARD)) {
    car->move(-1.0f);
    if (camera) camera->pitch = 0;
  }
  if (held(ACTION_STEERLEFT)) car->turn(-1.0f);
  if (held(ACTION_STEERRIGHT)) car->turn(1.0f);
}
}  // namespace

void game_input_proc() {
  act_on_input();
  keys_input_read();
  // After the clicks: the next click, not one that came with this frame,
  // closes it.
  menu_popup_open_waiting();
}
