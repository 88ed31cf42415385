// Console commands: settings, bindings, scripts, display switches, messages.
#include "game/commands/commands.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/text_utils.h"
#include "console/preflist.h"
#include "core/core_mox2.h"
#include "core/free_camera.h"
#include "engine/mox23.h"
#include "game/commands/media_commands.h"
#include "game/commands/race_commands.h"
#include "game/commands/world_commands.h"
#include "game/console/command_budget.h"
#include "game/console/console_run.h"
#include "game/console/say_lines.h"
#include "game/console/startup_wait.h"
#include "game/input/keys.h"
#include "game/menus/page_notice.h"
#include "game/race/race_result.h"
#include "game/settings/settings.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"
#include "game/shared/gui_bindings.h"
#include "game/shared/messages.h"
#include "game/world/loaded_race.h"

namespace {

// Token 0 is the command word (run_command keys the command's work on it), and argc counts only
// the words after it, so the first argument is token 1.
const char* arg(const con_args& a, int n) { return a.tokens[n]; }

// The fastest the game may run: beyond it one frame's step crosses whole
// checkpoints.
constexpr double TIMESCALE_MAX = 10.0;

void cmd_quit(con_args) { game_quit(); }

void cmd_echo(con_args a) {
  // Only a single word after the command is echoed; anything else prints the usage line.
  if (a.argc == 1) con_printf("%s", arg(a, 1));
  else con_printf("Use: echo <text>");
}

void cmd_exec(con_args a) {
  if (a.argc == 1) con_exec_file(arg(a, 1));
  else con_printf("Use: exec <filename>");
}

void cmd_seta(con_args a) {
  if (a.argc != 2) {
    con_printf("Use: seta <id> <f val>");
    return;
  }
  // An unknown name, a value that is no number, and a good value are each handled on their own:
  // the first two only warn, and the second also shows the value the setting keeps.
  const int i = setting_index(arg(a, 1));
  double value = 0;
  if (i < 0) con_printf("^3Warning! There is no setting called %s", arg(a, 1));
  else if (!str_to_number(arg(a, 2), &value))
    con_printf("^3Warning! \"%s\" is no number; %s stays %g.", arg(a, 2), numeric_list.names[i],
               static_cast<double>(preflist_value(numeric_list, i)));
  else setting_set(i, value, arg(a, 2));
}

void cmd_sets(con_args a) {
  if (a.argc != 2) {
    con_printf("Use: sets <id> <str>");
    return;
  }
  const int i = preflist_index(strings_list, arg(a, 1));
  if (i < 0) con_printf("^3Warning! There is no setting called %s", arg(a, 1));
  else setting_set_text(i, arg(a, 2));
}

void cmd_showmenu(con_args a) {
  // With a word, any nonzero number shows the menu and zero hides it; with no word, the menu's
  // current state is flipped.
  show_menu(a.argc == 1 ? str_to_int(arg(a, 1)) != 0 : !screen.menu_active, menu_reason::command);
}

void cmd_savecfg(con_args) {
  // While the configuration file is still being read, nothing is written now and the user is told
  // the save comes later.
  if (config_save_waits()) {
    con_printf("%s is still being read: it is saved once the read has ended.", CONFIG_FILE);
    return;
  }
  std::string why;
  if (config_save(CONFIG_FILE, &why)) {
    result_written_with_config();  // the whole file holds the results too
    con_printf("Config saved into %s", CONFIG_FILE);
    // A save made from the menus (Save settings) is told on their page.
    page_notice_on_shown_page("^2Settings saved into " + std::string(CONFIG_FILE) + ".", false);
    return;
  }
  con_printf("^1Config could not be saved into %s: %s", CONFIG_FILE, why.c_str());
  page_notice_on_shown_page("^1Settings not saved: " + std::string(CONFIG_FILE) + " could not be written: " + why +
                                ".\xA4^7The file stays as it was.",
                            true);
}

void cmd_showmsg(con_args a) { game_msgbox(a.argc == 1 ? arg(a, 1) : "BREAKPOINT"); }

// No argument flips the display; an argument sets it from its integer value, so "2" counts as on.
void cmd_com_showfps(con_args a) { screen.show_fps = a.argc == 0 ? !screen.show_fps : str_to_int(arg(a, 1)); }

void cmd_com_showstat(con_args a) {
  screen.show_statistics = a.argc == 0 ? !screen.show_statistics : str_to_int(arg(a, 1));
}

void cmd_unbindall(con_args) { key_unbind_all(); }

void cmd_bind(con_args a) { key_bind(arg(a, 1), arg(a, 2)); }

void cmd_unbind(con_args a) { key_unbind(arg(a, 1)); }

void cmd_timescale(con_args a) {
  // Without the core there is nothing to scale, so the command does nothing and prints nothing.
  if (!core) return;
  double scale = 0;
  // The negated range test also rejects NaN, because every comparison with NaN is false. For
  // example, "10" is accepted, while "10.5", "-1" and "nan" each get the warning.
  if (!str_to_number(arg(a, 1), &scale) || !(scale >= 0 && scale <= TIMESCALE_MAX)) {
    con_printf("^3Warning! timescale takes values from 0 to %g, not %s.", TIMESCALE_MAX, arg(a, 1));
    return;
  }
  core->setTimeScale(static_cast<float>(scale));
}

void cmd_toggleconsole(con_args) { toggle_console(); }

void cmd_togglewireframe(con_args) { screen.solid_fill = !screen.solid_fill; }

void cmd_toggle(con_args a) {
  const int i = setting_index(arg(a, 1));
  if (i < 0) {
    con_printf("^3Warning! There is no setting called %s", arg(a, 1));
    return;
  }
  // Only an exact zero becomes 1; any other value becomes 0, so 0.5 toggles to 0, not 1.
  const float now = preflist_value(numeric_list, i);
  setting_set(i, now == 0 ? 1.0 : 0.0);
  // The toggled setting may be a visual one, so the shader options and line smoothing are pushed
  // again at once.
  apply_visual_settings();
}

void cmd_applyvis(con_args) { apply_visual_settings(); }

void cmd_showpos(con_args) {
  if (camera)
    con_printf("Your pos: X=%g, Y=%g, Z=%g", camera->position.x, camera->position.y, camera->position.z);
}

void cmd_setp(con_args a) {
  if (a.argc != 2) {
    con_printf("Use: setp <p> <#>");
    return;
  }
  // A name other than devmode or campaign is ignored without a message.
  if (str_equal_nocase(arg(a, 1), "devmode")) game.devmode = str_to_int(arg(a, 2));
  else if (str_equal_nocase(arg(a, 1), "campaign")) game.campaign = str_to_int(arg(a, 2));
}

void cmd_say(con_args a) {
  // A say line holds at most 59 characters.
  char text[60];
  // The joined line is the player's name, a colour code and the text, cut down to fit the 60-byte
  // buffer.
  str_copy_pad(str_concat(setting_text(STR_PLAYER_NAME), " ^7: ", arg(a, 1)), text, sizeof text);
  say(text, 6500);
}

void cmd_logconsole(con_args) {
  std::string why;
  if (!con_save_log("console.log", &why))
    con_printf("^1The console log could not be written into console.log: %s", why.c_str());
}

void cmd_dir(con_args a) {
  // The listing is offered by the core only when it provides the function; with no argument, an
  // empty pattern is passed.
  if (corep.core_qbx_dirfiles) corep.core_qbx_dirfiles(a.argc == 1 ? arg(a, 1) : "");
}

void cmd_draw2d(con_args a) {
  screen.draw_2d = str_to_int(arg(a, 1));
  con_printf(screen.draw_2d ? "Draw2D elements is ON" : "Draw2D elements is OFF");
}

}  // namespace

void apply_visual_settings() {
  // If the engine, its shader or its renderer is missing, nothing is applied.
  if (!engine || !engine->shader || !engine->render) return;
  engine->shader->options[0] = setting(SET_COLOR_TRANS);
  engine->shader->options[1] = setting(SET_COLOR_SCALE);
  engine->shader->options[2] = setting(SET_USE_BUMPMAPPING);
  engine->shader->options[3] = setting(SET_USE_PARALLAX);
  // Line smoothing turns on only when the setting is exactly 1; any other value turns it off.
  engine->render->set_line_smoothing(setting(SET_AA_LINES) == 1);
}

// The sound and model commands join the table with the parts of the game
// they drive.
namespace {
// These are short names for the flag bits, so that each table row fits on one line.
constexpr unsigned WAITS = COMMAND_WAITS_FOR_START, RACE_FILE = COMMAND_IN_RACE_FILE, CHEAT = COMMAND_CHEAT,
                   SETTING = COMMAND_SETTING;
}  // namespace
// Row order is registration order, and each row's index also picks its table_handler
// instantiation, so reordering rows changes the order in which commands are registered.
const game_command game_commands[] = {
    {{"/quit", cmd_quit}},
    {{"/echo", cmd_echo}, RACE_FILE},
    {{"/exec", cmd_exec}},
    {{"/seta", cmd_seta}, SETTING},
    {{"/showMenu", cmd_showmenu}, WAITS},
    {{"/savecfg", cmd_savecfg}},
    {{"/showmsg", cmd_showmsg}},
    {{"/com_showfps", cmd_com_showfps}, WAITS},
    {{"/com_showstat", cmd_com_showstat}, WAITS},
    {{"/unbindall", cmd_unbindall}},
    {{"/bind", cmd_bind}},
    {{"/unbind", cmd_unbind}},
    {{"/timescale", cmd_timescale}, CHEAT},
    {{"/toggleconsole", cmd_toggleconsole}, WAITS},
    {{"/togglewireframe", cmd_togglewireframe}, WAITS},
    {{"/toggle", cmd_toggle}},
    {{"/applyvis", cmd_applyvis}, WAITS},
    {{"/addobj", cmd_addobj}, WAITS | RACE_FILE | CHEAT},
    {{"/showpos", cmd_showpos}},
    {{"/setp", cmd_setp}},
    {{"/heightmap", cmd_heightmap}, WAITS | RACE_FILE, "terrain"},
    {{"/skybox", cmd_skybox}, WAITS | RACE_FILE, "skybox"},
    {{"/loadrace", cmd_loadrace}, WAITS},
    {{"/unloadrace", cmd_unloadrace}, WAITS},
    {{"/resetrace", cmd_resetrace}, WAITS},
    {{"/stoprace", cmd_stoprace}, WAITS},
    {{"/resumerace", cmd_resumerace}, WAITS},
    {{"/sets", cmd_sets}, SETTING},
    {{"/music", cmd_music}, WAITS | RACE_FILE, "music"},
    {{"/say", cmd_say}},
    {{"/logconsole", cmd_logconsole}},
    {{"/dir", cmd_dir}},
    {{"/model_info", cmd_model_info}, WAITS},
    {{"/draw2d", cmd_draw2d}, WAITS},
};
const int game_command_count = sizeof game_commands / sizeof game_commands[0];

const game_command* command_named(const char* word) {
  // One leading slash is dropped from the word, and a null word becomes empty. Every row name has
  // text after its slash, so an empty word matches no row.
  const char* bare = word && word[0] == '/' ? word + 1 : word ? word : "";
  for (const game_command& c : game_commands)
    if (str_equal_nocase(bare, c.entry.name + 1)) return &c;
  return nullptr;
}

namespace {

// A cheat acts in devmode or a campaign; a command that may stand in a race
// file also acts there, so that a race file builds the race without cheats.
bool cheat_allowed(const game_command& c) {
  // Either mode allows every cheat; a race file only allows the cheats its rows mark as race-file
  // commands.
  if (game.devmode == 1 || game.campaign == 1) return true;
  if ((c.flags & COMMAND_IN_RACE_FILE) && current_race.file_running) return true;
  con_printf("%s", game.cheat_message);
  return false;
}

// Every command, as its row says: the start-up wait first, then the cheat
// check, then its build taken into the work of the command that started it.
void run_command(const game_command& c, const con_args& a) {
  // Only the outermost scope resets the counts, so a command run from inside another one, such as
  // a race file's lines, is counted toward the outer command's work.
  command_scope scope(a.tokens[0]);
  // A true result means start-up handled the command, so it must not also run now.
  if (startup_wait(a, (c.flags & COMMAND_WAITS_FOR_START) != 0, (c.flags & COMMAND_SETTING) != 0)) return;
  if ((c.flags & COMMAND_CHEAT) && !cheat_allowed(c)) return;
  // The build is keyed on its first word with case and path spelling evened out, so rebuilding the
  // same skybox more than eight times over in one command stops it.
  if (c.builds && a.argc >= 1 && !command_budget_build(c.builds, a.tokens[1])) return;
  c.entry.handler(a);
}

template <size_t I>
void table_handler(con_args a) {
  run_command(game_commands[I], a);
}

template <size_t... I>
void register_in_order(con_addCmd_proc add, std::index_sequence<I...>) {
  // The entries are static because the console library is given their addresses, which must stay
  // valid after registration.
  static const con_command entries[] = {{game_commands[I].entry.name, table_handler<I>}...};
  for (const con_command& e : entries) add(&e);
}

}  // namespace

void cmd_register_all(con_addCmd_proc add) {
  // The index sequence runs over every row, so any row added to the table is registered too.
  register_in_order(add, std::make_index_sequence<sizeof game_commands / sizeof game_commands[0]>{});
}
