// Start-up of the game: core, settings, console library, configuration,
// engine, menu library, textures, fonts and menus.
#include "game/console/console_run.h"
#include "game/startup/startup.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "common/exit_status.h"
#include "common/file_write.h"
#include "common/parse_line.h"
#include "common/path_map.h"
#include "common/text_utils.h"
#include "console/preflist.h"
#include "core/core_mox2.h"
#include "core/free_camera.h"
#include "core/world/obj_world.h"
#include "engine/mox23.h"
#include "game/commands/commands.h"
#include "game/console/say_lines.h"
#include "game/console/startup_wait.h"
#include "game/frame/frame.h"
#include "game/input/keys.h"
#include "game/menus/help_popups.h"
#include "game/menus/host_procs.h"
#include "game/race/race_result.h"
#include "game/settings/settings.h"
#include "game/settings/window_sizes.h"
#include "game/shared/console_log.h"
#include "game/shared/core_binding.h"
#include "game/shared/game_state.h"
#include "game/shared/packfile.h"
#include "game/startup/game_window.h"
#include "game/startup/sound_list.h"
#include "game/world/world_list.h"

namespace {

// Oldest core the game accepts; game_init compares getVersion against it and stops with a message
// box when the core reports less.
constexpr uint32_t MIN_CORE_VERSION = 0xBCFD2310u;
// Kept so game_shutdown can free both libraries; null while a library is not loaded.
HMODULE console_library = nullptr;
HMODULE gui_library = nullptr;
// The engine window; box_owner points at this variable once it exists, so later message boxes are
// owned by it.
HWND engine_window = nullptr;

// Why an engine interface could not start.
struct engine_start_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A relative library name is looked up in the program's own folder, never
// through the system's search path.
HMODULE load_game_library(const char* name) {
  HMODULE library = LoadLibraryA(name);
  if (!library) con_printf("^1ERROR! %s cannot be loaded.", name);
  return library;
}

template <typename T>
T bind(HMODULE library, const char* name) {
  return library ? reinterpret_cast<T>(GetProcAddress(library, name)) : nullptr;
}

// Binds all five console procedures before using any; if one is missing, console_process is set
// back to null so nothing later calls into a half-bound library. Otherwise it routes output to
// con_printf, initialises the library, registers the game's commands and lends the two settings
// lists.
bool load_console_library() {
  console_library = load_game_library("base\\console_mox2.dll");
  auto setOutput = bind<con_setOutput_proc>(console_library, "_console_setOutput");
  auto init = bind<con_init_proc>(console_library, "_console_init");
  auto addCmd = bind<con_addCmd_proc>(console_library, "_console_addCmd");
  auto setlists = bind<con_setlists_proc>(console_library, "_console_setlists");
  console_process = bind<con_process_proc>(console_library, "_console_process");
  if (!setOutput || !init || !addCmd || !setlists || !console_process) {
    console_process = nullptr;
    game_msgbox("The console library base\\console_mox2.dll cannot be loaded!");
    return false;
  }
  // Output is set before init, so anything init prints reaches con_printf; commands and lists are
  // in place before read_configuration executes files through the console.
  setOutput(con_printf);
  init();
  cmd_register_all(addCmd);
  setlists(&numeric_list, &strings_list);
  return true;
}

// Three cases: a config name that game_file_refusal rejects runs the defaults and is never saved
// over; an existing file runs between config_read_begin and config_read_end, which decides whether
// a save is owed; no file at all runs the defaults and saves them as the new config. The command
// line runs last, so its commands win over the configuration.
void read_configuration(const char* command_line) {
  if (const char* refusal = game_file_refusal(CONFIG_FILE)) {
    // Neither read nor replaced: the game starts with the defaults.
    con_printf("^1ERROR! %s is not read: %s. The settings are the defaults, and nothing is saved over it.",
               CONFIG_FILE, refusal);
    con_exec_file("game\\default.cfg");
  } else if (file_exists(CONFIG_FILE)) {
    // A file the budget cut short is not saved over: its unread lines hold
    // what the player kept. A save its lines ask for is made once they have
    // all been read.
    config_read_begin();
    const bool whole = con_exec_file(CONFIG_FILE);
    if (config_read_end(whole)) console_run("/savecfg");
  } else {
    con_exec_file("game\\default.cfg");
    console_run("/savecfg");
  }
  console_run(command_line);
}

// The renderer name: the setting, with "_noshader" added when asked for.
void renderer_name(char (&name)[32]) {
  // Settles the renderer setting first, so the name reflects what it finally holds; "OpenGL" with
  // noshader set gives "OpenGL_noshader", cut to the 32 bytes if longer.
  renderer_setting_settle();
  const char* renderer = setting_text(STR_RENDERER);
  if (setting(SET_NOSHADER) != 0) snprintf(name, sizeof name, "%s_noshader", renderer);
  else snprintf(name, sizeof name, "%s", renderer);
}

// A window larger than the display would put the menus' buttons (Save
// settings, Main menu) off the screen, with no way back but the console: it
// opens at the display's size instead, which the settings then hold.
void fit_window_to_display() {
  const window_mode wanted = window_setting();
  const window_mode display = display_size();
  // Returns at once when the wanted mode fits, given fullscreen and the display's modes; otherwise
  // width and height become the display's, so the window and the saved settings agree.
  if (window_fits_display(wanted, setting(SET_WND_FULLSCREEN) != 0, display, display_modes())) return;
  con_printf("^3Warning! A window of %i x %i is larger than the display (%i x %i): it opens at %i x %i.",
             wanted.width, wanted.height, display.width, display.height, display.width, display.height);
  setting_set(SET_WND_WIDTH, display.width);
  setting_set(SET_WND_HEIGHT, display.height);
}

// A window needs a display: without one (a start over ssh, from a text
// console) the game stops at once instead of running where nobody sees it.
void stop_without_display() {
  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  // A failed query for the current display mode is taken as no display.
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return;
  // Cancelled before ExitProcess, as on every failure path after startup_wait_begin.
  startup_wait_cancel();
  con_printf("^1ERROR! There is no display to open the window on.");
  game_msgbox("There is no display to open the window on.\nStart the game on a desktop.");
  ExitProcess(kExitStopped);
}

void start_engine(const char* name, HINSTANCE instance) {
  core->initEngine(name);
  engine = core->getEngine();
  // Every interface the start uses is checked at once; a null one throws engine_start_error, which
  // game_init turns into the renderer failure report.
  if (!engine || !engine->window || !engine->shader || !engine->texture || !engine->sprite ||
      !engine->render || !engine->text || !engine->input)
    throw engine_start_error("no engine record");
  if (corep.blink_setattr) corep.blink_setattr(500);
  for (const char* line : {"  ", "", "", "      ", "***********************************",
                           "             Init game             ", "***********************************"})
    con_printf("%s", line);

  // Runs before the window fields are filled, so the width and height copied below are the
  // adjusted ones.
  fit_window_to_display();
  mox23_window* w = engine->window;
  w->width = static_cast<uint32_t>(setting(SET_WND_WIDTH));
  w->height = static_cast<uint32_t>(setting(SET_WND_HEIGHT));
  w->bpp = static_cast<int32_t>(setting(SET_WND_DEPTH));
  w->refresh = static_cast<int32_t>(setting(SET_WND_REFRESH));
  w->fullscreen = setting(SET_WND_FULLSCREEN) != 0;
  w->title = "Kordax-Earlycut";
  mox23_texture* t = engine->texture;
  t->min_filter_mode = static_cast<int32_t>(setting(SET_FILTER_MIN));
  t->mag_filter_mode = static_cast<int32_t>(setting(SET_FILTER_MAG));
  t->aniso_on = static_cast<int32_t>(setting(SET_ANISO_ENABLED));
  t->aniso_level = static_cast<int32_t>(setting(SET_ANISO_ACC));
  core->setTextureFormat(static_cast<int>(setting(SET_USE_COMPRESSEDTEX)));
  engine->shader->options[0] = setting(SET_COLOR_TRANS);
  engine->shader->options[1] = setting(SET_COLOR_SCALE);
  engine->shader->options[2] = setting(SET_USE_BUMPMAPPING);
  engine->shader->options[3] = setting(SET_USE_PARALLAX);
  // The camera's centre is half the window's size: 1024 x 768 gives 512, 384.
  camera->camera_set_centre(static_cast<int32_t>(w->width / 2), static_cast<int32_t>(w->height / 2));
  w->icon = LoadIconA(instance, MAKEINTRESOURCEA(107));
  w->icon_small = LoadIconA(instance, MAKEINTRESOURCEA(108));
  // Window messages go to game_wndproc, which turns them into the game's key and mouse events.
  w->wndproc = game_wndproc;
  w->instance = instance;
  w->vsync = static_cast<int32_t>(setting(SET_VSYNC));
  w->znear = 0.1f;
  w->zfar = 10000.0f;
  // These handles start null; hwnd is filled in from create_window's result below.
  w->hdc = nullptr;
  w->hglrc = nullptr;
  w->hwnd = nullptr;
  w->style = 0;
  w->pixel_format = 0;
  engine->log = con_printf;
  engine->render->fov = 45;
  engine->render->base_fov = 45;

  // The window is created before any init, and box_owner switches to it at once, so a failure box
  // from a later step is owned by the window.
  engine_window = w->create_window();
  w->hwnd = engine_window;
  if (!engine_window) throw engine_start_error("no window");
  box_owner = &engine_window;
  // Window, shader and texture init each throw with their name when they fail.
  if (!w->init()) throw engine_start_error("window");
  if (!engine->shader->init()) throw engine_start_error("shader");
  if (!t->init()) throw engine_start_error("texture");
  engine->sprite->init();
  engine->render->init();
  engine->text->init();
  engine->render->set_culling(1);
  // Stored after t->init(), from the limit the texture interface then holds.
  setting_set(SET_ANISO_MAX, t->aniso_limit);
  engine->render->set_line_smoothing(setting(SET_AA_LINES) == 1);
}

void report_engine_failure() {
  const char* renderer = setting_text(STR_RENDERER);
  // The other renderer suggested: OpenGL when the setting is DirectX9, DirectX9 for anything else.
  const char* other = str_equal_nocase(renderer, "DirectX9") ? "OpenGL" : "DirectX9";
  const window_mode wanted = window_setting();
  // Built from the renderer, the wanted window mode and the modes that renderer offers; written to
  // stderr once the message box has been closed.
  const std::string hint = start_failure_hint(renderer, wanted, renderer_window_modes(renderer));
  char text[600];
  snprintf(text, sizeof text,
           "Hiba a Kordax ind\xedt\xe1sa k\xf6zben!\n\nSajnos nem siker\xfclt l\xe9trehozni a %s fel\xfcletet!\n"
           "Pr\xf3\x62\xe1ld meg %s m\xf3\x64\x62\x61n ind\xedtani!",
           renderer, other);
  game_msgbox(text);
  // The way back, where the player who started the game reads it.
  fputs(hint.c_str(), stderr);
  fflush(stderr);
  // Posted so the message loop, if one runs, ends; game_init itself returns 0 after this.
  PostQuitMessage(0);
}

// gui_bind_all runs only when the lookup was found. On success the library gets the settings
// lists, the input fields and the game's callbacks, console_process among them, which is why the
// console library must load first.
bool load_menu_library() {
  gui_library = load_game_library("base\\gui_mox2.dll");
  auto lookup = bind<gui_getProcAddress_fn>(gui_library, "_gui_getProcAddress");
  if (!lookup || !gui_bind_all(lookup)) {
    game_msgbox("The menu library base\\gui_mox2.dll cannot be loaded!");
    return false;
  }
  gui.setpreflist(&numeric_list, &strings_list, &input.names);
  gui.setinputfields(&input.key_input, &input.text_input);
  gui.setproc_output(con_printf);
  gui.setproc_consoleproc(console_process);
  gui.setproc_sound(gui_proc_sound);
  gui.setproc_blink(corep.blink_get);
  gui.setproc_convs(gui_proc_action_index, gui_proc_action_key);
  gui.setproc_drawtext(gui_proc_drawtext);
  gui.setproc_drawrect(gui_proc_rect_create, gui_proc_rect_set, gui_proc_rect_draw);
  gui.setproc_qbxlisting(corep.core_listingfiles);
  // Gauges set their settings through the game's setter, where one is lent.
  if (auto setproc_setting = bind<gui_setproc_setting_fn>(gui_library, "_gui_setproc_setting"))
    setproc_setting(gui_proc_setting);
  return true;
}

void load_cursor() {
  // One texture slot is allocated and the cursor image loaded into slot 0 of game.cursor_texture.
  engine->texture->alloc_textures(game.cursor_texture, 1);
  const char* path = "gui\\assets\\gamecursor.tga";
  engine->texture->load_texture(game.cursor_texture, core->getFileName(path), 0, extension_letter(path));
}

void load_menu_textures() {
  game_packfile list;
  if (!open_list(list, "gui\\assets\\texturelist")) return;
  int lines = 0;
  while (list.has_more()) {
    list.read_line();
    lines++;
  }
  if (lines > MENU_TEXTURE_SLOTS) {
    con_printf("^3Warning! The texture list holds %i images; only the first %i are loaded.", lines,
               MENU_TEXTURE_SLOTS);
    lines = MENU_TEXTURE_SLOTS;
  }
  list.seek(0);
  engine->texture->alloc_textures(game.menu_textures, lines);
  for (int i = 0; i < lines; i++) {
    char word[255];
    str_copy_pad(list.read_first_word(), word, sizeof word);
    engine->texture->load_texture(game.menu_textures, core->getFileName(word), i, extension_letter(word));
    // Each image is lent to the menu library under its list index.
    gui.settexture(i, static_cast<int>(game.menu_textures[i]));
  }
  // The capped line count, which is also the number of slots allocated.
  game.menu_texture_count = lines;
}

void load_fonts() {
  game_packfile list;
  if (open_list(list, "fonts\\fontlist")) {
    // The slot index follows the list line, so a failed font leaves its slot unused and the next
    // font still takes the next index.
    for (int i = 0; list.has_more(); i++) {
      // Checked before reading, so at most sixteen lines are tried (slots 0 to 15) and the warning
      // appears only when a seventeenth line exists.
      if (i >= FONT_SLOTS) {
        con_printf("^3Warning! The font list holds more than %i fonts; the rest are not loaded.", FONT_SLOTS);
        break;
      }
      char name[244];  // leaves room for "fonts\" and ".dat" in a 255-byte path
      str_copy_pad(list.read_first_word(), name, sizeof name);
      char path[255];
      snprintf(path, sizeof path, "fonts\\%s.dat", name);
      if (engine->text->load_font(i, core->getFileName(path)) != 1) {
        // When load_font fails, an existing file is called no font file; otherwise
        // file_open_refusal says what stands at the name, with the same fallback when it has
        // nothing to say.
        const bool found = corep.core_existsfile && corep.core_existsfile(path) == 1;
        const char* why = found ? nullptr : file_open_refusal(path);
        con_printf("^3Warning! Font %s could not be loaded: %s: %s.", name, path, why ? why : "it is no font file");
        continue;
      }
      // A font without its sizes (none given, or below 1) cannot be laid out.
      const font_record* font = engine->text->fonts[i];
      if (font->texture_size <= 0 || font->width_size <= 0 || font->height <= 0) {
        con_printf("^3Warning! Font %s could not be loaded: %s: its texture_size, width_size and height must be above 0; "
                   "it gives %i, %i and %i.",
                   name, path, font->texture_size, font->width_size, font->height);
        continue;
      }
      // Only a font whose sizes passed gets its texture loaded and is built; the texture path
      // comes from the record load_font filled.
      const char* texture = engine->text->fonts[i]->texture_src;
      engine->text->load_font_texture(i, core->getFileName(texture), extension_letter(texture));
      engine->text->build_font(i);
    }
  }
  // Runs even when the font list could not be opened, so the menu library gets the font array in
  // every case.
  gui.setfonts(engine->text->fonts);
}

// Each line is a command: showMessage prints its first argument, helpDef hands this same reader to
// helpdef_parse, which can read on from the current line; other names are skipped.
void run_help_file(const char* file_name) {
  game_packfile help;
  if (!open_list(help, file_name)) return;
  while (help.has_more()) {
    const parsed_line l = parse_line(help.read_line());
    if (str_equal_nocase(l.name, "showMessage")) con_printf("%s", l.arg[0]);
    else if (str_equal_nocase(l.name, "helpDef")) helpdef_parse(helpdef_index(l.arg[0]), help);
  }
}

// False without the main menu, which the game cannot go without.
bool load_menus() {
  // Only the main menu is fatal; the menu list and each file it names are optional and only warned
  // about.
  game_packfile main_menu;
  if (!main_menu.open("gui\\main.gui")) {
    con_printf("^1ERROR! gui\\main.gui cannot be read: %s.", main_menu.why());
    char text[300];
    snprintf(text, sizeof text, "The main menu gui\\main.gui cannot be read: %s.", main_menu.why());
    game_msgbox(text);
    return false;
  }
  warn_if_empty(main_menu, "gui\\main.gui");
  // gui.init reads through the open file's raw handle, so the file stays open for the call and is
  // closed right after it.
  gui.init(main_menu.raw());
  main_menu.close();
  game_packfile menus;
  // A missing menu list still returns true: the main menu alone is enough for the game to start.
  if (!open_list(menus, "gui\\menus.txt")) return true;
  while (menus.has_more()) {
    const parsed_line l = parse_line(menus.read_line());
    if (str_equal_nocase(l.name, "loadMenu")) {
      game_packfile menu;
      // A menu file that fails to open is reported with its why() and skipped; the rest of the
      // list still loads.
      if (menu.open(l.arg[0])) {
        warn_if_empty(menu, l.arg[0]);
        gui.addmenu(menu.raw());
      } else {
        con_printf("^3Warning! Menu file %s not read: %s.", l.arg[0], menu.why());
      }
    } else if (str_equal_nocase(l.name, "loadHelp")) {
      run_help_file(l.arg[0]);
    }
  }
  return true;
}

// The menu's click sound, with the select sound linked behind it.
void make_click_sounds() {
  const new_snd_proc new_snd = corep.new_snd;
  if (!new_snd) return;
  try {
    game.click_sound = new_snd("gui\\assets\\click.wav");
    // The select sound is made only when the click sound exists, because it hangs on the click's
    // next link.
    if (game.click_sound) game.click_sound->next = new_snd("gui\\assets\\select.wav");
  } catch (const std::bad_alloc&) {  // a sound file that is missing plays "null.wav"
    con_printf("^3Warning! The menu sounds could not be made.");
  }
}

void first_picture() {
  gui.setmenulevel(-2, -1);
  screen_state_reset();  // the menus up, the console shut
  engine->render->begin_scene();
  engine->text->use_color(7);
  gui.draw();
  engine->render->end_scene();
  if (corep.core_setlastfilescreen) corep.core_setlastfilescreen(game_loadscreen_file);
}

// What the player can do when the scratch file cannot be written: take away
// what stands at its name (a folder, a FIFO), or let the game write there.
const char* scratch_file_advice(const std::string& why) {
  // Picks by cause: when the write failed with exactly the refusal game_file_refusal gives for the
  // name, something stands there; any other cause is taken as a folder or disk problem.
  const char* standing = game_file_refusal(SCRATCH_FILE);
  if (standing && why == standing)
    return "The game keeps its scratch file at that name: move or delete what stands there, then start the game "
           "again.";
  return "The game keeps its scratch file in the folder base: let the game write there (the folder inside the game "
         "folder and writable, the disk not full), then start the game again.";
}

}  // namespace

int dmgWriteTest(const char* file_name, std::string* why) {
  // Writes a fixed line through file_write_own; on failure, why receives the cause.
  return file_write_own(file_name, "dmgWriteTest(char*); is ok", why) ? 1 : 0;
}

int game_init(HINSTANCE instance, const char* command_line) {
  std::string why;
  // The scratch file must be writable before anything else starts; on failure the box shows the
  // cause and advice, and the process ends at once with kExitStopped.
  if (!dmgWriteTest(SCRATCH_FILE, &why)) {
    char text[900];
    snprintf(text, sizeof text, "This game requires writing to disk!\n%s cannot be written: %s.\n%s\nPress OK to stop.",
             SCRATCH_FILE, why.c_str(), scratch_file_advice(why));
    game_msgbox(text);
    ExitProcess(kExitStopped);
  }
  // Emptied right after the test, so the test line does not stay in it.
  file_clear(SCRATCH_FILE);

  sayline_init(&say_head, "sayline_t->root", 666, 1);
  con_printf("^3Loading ^5Kordax^3...");
  con_printf("%s", "");
  con_printf("%s", "");
  keynames_fill();

  core = getCoreAPI();
  // An older core stops start-up before any of its procedures are bound or used.
  if (core->getVersion() < MIN_CORE_VERSION) {
    game_msgbox("Wrong Core version!\nRequired Version is 2.3.1.0 (BCFD2310) !");
    return 0;
  }
  core->setOutput(con_printf);
  core->setReserved(nullptr);
  core->setTimeScale(1.0f);
  core_bind_all(core);
  camera = core->getCamera();

  // Settings are defined before the console library is lent the lists and before the configuration
  // sets them.
  settings_define(numeric_list, strings_list);
  game_actions_init();
  core->initPacks();
  // After initPacks, a scratch file that is no longer on disk is made again.
  if (!file_exists(SCRATCH_FILE)) file_clear(SCRATCH_FILE);

  if (!load_console_library()) return 0;
  startup_wait_begin();
  // A null command line runs as an empty one.
  read_configuration(command_line ? command_line : "");

  // Checked after the configuration and before the renderer name, so no window is attempted
  // without a display.
  stop_without_display();
  char name[32];
  renderer_name(name);
  try {
    start_engine(name, instance);
  } catch (const engine_start_error&) {
    startup_wait_cancel();
    report_engine_failure();
    return 0;
  }

  core->initSound();
  // Read from the core after initSound, then snd_apply_settings writes the game's settings into
  // that record.
  sound_settings = core->getSoundSettings();
  snd_apply_settings();

  game.console_quad = engine->sprite->create_quad();
  // The console quad spans the 1024-wide virtual screen from its top down to CONSOLE_HEIGHT.
  gui_proc_rect_set(reinterpret_cast<gui_rect_handle>(game.console_quad), 0, 0, 1024, CONSOLE_HEIGHT);

  if (!load_menu_library()) {
    // From here on, each failure cancels the startup wait before returning 0.
    startup_wait_cancel();
    return 0;
  }
  // Cursor, menu textures and fonts need both the engine and the menu library, since textures and
  // fonts are handed to the library as they load.
  load_cursor();
  load_menu_textures();
  load_fonts();
  if (!load_menus()) {
    // The log of the start that stopped is left for the player to read.
    con_save_log("console.log");
    startup_wait_cancel();
    return 0;
  }
  // Also resets the screen record, which menu_active and console_open start from.
  first_picture();
  sound_list_load("game\\sounds");
  game_loadscreen_console();
  engine->render->present();
  make_click_sounds();
  world_create_root();
  game_loadscreen_console();
  engine->render->reset_stats();

  // After start-up, level 1 (MENU_LEVEL_MAIN) is shown and the system cursor hidden, since the
  // game has its own cursor image.
  gui.setmenulevel(1, -1);
  ShowCursor(FALSE);
  // Kept now, so menus that come back later put the cursor where it started.
  save_cursor();
  engine->shader->light[0] = 0;
  engine->shader->light[1] = 5;
  engine->shader->light[2] = 0;
  engine->shader->light[3] = 0;
  // A race or any other command of the command line that needs the game
  // runs now, on the finished start-up.
  startup_wait_end();
  return 1;
}

void game_message_loop() {
  MSG msg;
  for (;;) {
    // PeekMessageA never blocks, so each pass that finds the queue empty runs a frame; WM_QUIT
    // ends the loop before it is dispatched.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      game_frame();
    }
  }
}

void game_shutdown() {
  // Owed results are written first, while sound, packs and libraries are still up.
  result_write_owed();
  ShowCursor(TRUE);
  // Sound and packs close before the libraries are freed.
  core->doneSound();
  core->donePacks();
  if (console_library) FreeLibrary(console_library);
  if (gui_library) FreeLibrary(gui_library);
  // Set to null so a second shutdown frees nothing twice.
  console_library = nullptr;
  gui_library = nullptr;
}
