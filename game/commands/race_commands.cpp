#include "game/commands/race_commands.h"
#include "game/console/console_run.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/parse_line.h"
#include "common/text_utils.h"
#include "core/core_material.h"
#include "core/free_camera.h"
#include "core/world/coll_placement.h"
#include "core/world/obj_world.h"
#include "game/commands/commands.h"
#include "game/console/command_budget.h"
#include "game/console/say_lines.h"
#include "game/console/script_file.h"
#include "game/frame/frame.h"
#include "game/menus/page_notice.h"
#include "game/race/race.h"
#include "game/settings/settings.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"
#include "game/world/loaded_race.h"
#include "game/world/spawner.h"
#include "game/world/world_list.h"

namespace {

// Runs the race file's lines; true when every one of them ran.
bool run_race_file(script_file& file) {
  current_race.file_running = true;
  while (file.has_more() && !command_budget_spent()) {
    const std::string line = file.read_line();
    if (line.empty()) continue;
    char executing[1100];
    snprintf(executing, sizeof executing, "Executing \"%s\"", line.c_str());
    game_loadscreen_print(executing);
    if (race_line_allowed(line.c_str())) console_run(line.c_str());
    else con_printf("^3Warning! A race file may not run \"%s\".", line.c_str());
    game_loadscreen_console();
  }
  current_race.file_running = false;
  return file.at_end() && !command_budget_spent();
}

// Puts the player's car on the first checkpoint facing the second, and
// links it into the world with the camera attached.
void place_player_car() {
  obj_world* first = world_find_type(OBJ_KDX_RACEORDER, world_root, 0);
  obj_world* second = first ? world_find_type(OBJ_KDX_RACEORDER, first->next, 0) : nullptr;
  float yaw = 90;  // heading of +x
  if (second) {
    Vector3 d = second->position - first->position;
    d.normalize();
    yaw = heading_of(d);
  } else {
    con_printf("^3Warning! The race has fewer than two checkpoints: the car starts facing +x.");
  }
  camera->position = Vector3(1e10f, 1e10f, 1e10f);
  world_root->update();

  obj_world* car = current_race.player_car = world_spawn_car(setting_text(STR_LASTCAR), 0, 0, 0, 0);
  if (!car) {
    con_printf("^3Warning! The car %s couldn't be loaded.", setting_text(STR_LASTCAR));
    return;
  }
  car->owner = first;
  if (first) car->position = first->position;
  car->setFloat(ATTR_YAW, yaw);
  car->update();
  car->setView(camera);
  world_append(car);
  world_update_all();
}

// Why a race was not loaded: in the log, and on the page it was picked on.
void tell_not_loaded(const char* name, const char* path, const char* why) {
  con_printf("^3Warning! Race %s not loaded: %s: %s.", name, path, why);
  page_notice_on_shown_page(std::string("^1Race ") + name + " not loaded: " + path + ":\xA4^7" + why + ".", true);
}

// Builds the race of the file at `path` beside the one loaded, and keeps it
// when every line of the file ran; otherwise says why, and the race loaded
// before (or the menus' empty world) stays.
bool build_race(const char* name, const char* path) {
  command_file counted(path);
  if (!counted.allowed()) {
    tell_not_loaded(name, path, command_budget_why());
    return false;
  }
  script_file file;
  if (!file.open(path)) {
    tell_not_loaded(name, path, file.why());
    return false;
  }
  if (!world_root || !camera) return false;
  race_build build;
  // The race's shader texts are read afresh and compiled within a budget
  // of their own.
  core_begin_shader_load();
  camera->camera_set(10000, 10000, 10000, 0, 0, 1, 0, 1, 0);
  camera->camera_set_offset(0, 0, 0);
  if (!run_race_file(file)) {
    tell_not_loaded(name, path, command_budget_spent() ? command_budget_why() : "it could not be read to its end");
    return false;
  }
  build.keep();
  return true;
}

}  // namespace

int race_line_allowed(const char* line) {
  const game_command* c = command_named(parse_line(line).name);
  return c && (c->flags & COMMAND_IN_RACE_FILE) ? 1 : 0;
}

void cmd_loadrace(con_args a) {
  if (a.argc != 1) {
    con_printf("Use: loadrace <name>");
    return;
  }
  char path[255];
  str_copy_pad(str_concat("races\\", a.tokens[1], ".dat"), path, sizeof path);
  if (!build_race(a.tokens[1], path)) return;
  game_loadscreen_print("Spawning...");
  place_player_car();

  game_loadscreen_print("Loaded...");
  race_reset();
  con_printf("Race loaded: %s at %s", a.tokens[1], path);
  game_loadscreen_console();
  current_race.race_loaded = 1;
  show_menu(false, menu_reason::race_loaded);
  console_run("/resetrace");
}

void cmd_unloadrace(con_args) {
  race_leave();
  show_menu(true, menu_reason::race_left);
}

void cmd_resumerace(con_args) {
  current_race.race_stopped = 0;
  world_command_all(CMD_RESUME);
  show_menu(false, menu_reason::race_resumed);
}

void cmd_resetrace(con_args a) {
  if (!current_race.race_loaded) {
    con_printf("^3Warning! Load a race before 'resetrace'!");
    say("^3Nincs p\xe1lya bet\xf6ltve!", 6500);
    return;
  }
  cmd_resumerace(a);
  world_update_all();
  world_command_all(CMD_RESET);
  race_reset();
}

void cmd_stoprace(con_args) {
  current_race.race_stopped = 1;
  world_command_all(CMD_PAUSE);
  show_menu(true, menu_reason::race_stopped);
}
