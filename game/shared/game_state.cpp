/*
 * Holds the game's shared globals (the core and engine pointers, both settings lists, and the
 * process and screen state) and shows and hides the menu. show_menu sets menu_active, then picks
 * the menu level by the reason given. Escape saves the cursor when the menu hides and puts it back
 * when the menu shows again.
 */
#include "game/shared/game_state.h"

#include "engine/mox23.h"
#include "game/shared/gui_bindings.h"

core_mox2* core = nullptr;
mox23_engine* engine = nullptr;
free_camera* camera = nullptr;
snd_settings* sound_settings = nullptr;
con_process_proc console_process = nullptr;

preflist numeric_list{};
preflist strings_list{};

process_state game;
screen_state screen;

// Assigning a value-initialised struct returns every field to its default.
void process_state_reset() { game = process_state{}; }
void screen_state_reset() { screen = screen_state{}; }

namespace {
void set_menu_level(int level) {
  if (gui.setmenulevel) gui.setmenulevel(level, -1);
}
}  // namespace

void show_menu(bool shown, menu_reason why) {
  // Taken before menu_active is overwritten: true only when a hidden menu is shown.
  const bool coming_back = shown && !screen.menu_active;
  screen.menu_active = shown ? 1 : 0;
  switch (why) {
    // Shows or hides only; the menu level stays.
    case menu_reason::command:
      break;
    case menu_reason::race_loaded:
      set_menu_level(1);
      break;
    case menu_reason::race_stopped:
    case menu_reason::race_resumed:
      set_menu_level(0);
      break;
    case menu_reason::race_left:
      set_menu_level(0);
      // The cursor is put back only when the menu was hidden before, so one already up keeps the
      // cursor where it is.
      if (coming_back) restore_saved_cursor();
      break;
    case menu_reason::escape:
      if (shown) {
        set_menu_level(MENU_LEVEL_RACE);
        restore_saved_cursor();
      } else {
        save_cursor();
      }
      break;
  }
}

void toggle_console() { screen.console_open = !screen.console_open; }

void save_cursor() {
  // Without engine input nothing is saved, and saved_cursor keeps its last value.
  if (engine && engine->input) engine->input->get_cursor(screen.saved_cursor, 1);
}

void restore_saved_cursor() {
  if (!engine || !engine->input || !engine->sprite) return;
  // The saved position is multiplied by the sprite scale and cut toward zero: 400 at scale 1.5
  // gives 600.
  engine->input->set_cursor(static_cast<int32_t>(screen.saved_cursor[0] * engine->sprite->scale_x),
                            static_cast<int32_t>(screen.saved_cursor[1] * engine->sprite->scale_y));
}
