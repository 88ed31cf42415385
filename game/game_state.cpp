#include "game/game_state.h"

#include "game/keys.h"

core_mox2* core = nullptr;
mox23_engine* engine = nullptr;
free_camera* camera = nullptr;
snd_settings* sound_settings = nullptr;
obj_world* click_sound = nullptr;

int menu_active = 0;
int console_open = 0;
int console_scroll = CONSOLE_SCROLL_END;
int show_fps = 1;
int show_statistics = 1;
int draw_2d = 1;
uint8_t solid_fill = 1;
uint8_t race_loaded = 0;
uint8_t race_stopped = 0;
int devmode = 0;
int campaign = 0;
int32_t saved_cursor[2] = {0, 0};

uint32_t cursor_texture[1] = {0};
uint32_t menu_textures[MENU_TEXTURE_SLOTS] = {};
int menu_texture_count = 0;
mox23_quad* console_quad = nullptr;
char cheat_message[255] = "Cheats not avaible on this server.";
float light_angle = 0.0f;

preflist numeric_list{};
preflist strings_list{};

con_process_proc console_process = nullptr;

void console_run(const char* line) {
  // A game action ("_forward", bound to a key) runs nothing: the frame reads
  // the key. Any other line goes to the console, which reports words that
  // name no command.
  if (console_process && !is_action_line(line)) console_process(line ? line : "");
}
