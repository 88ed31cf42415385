/*
 * Stands in for the game behind the menu library. The procedures in namespace fake write each
 * request into the one shared host object, and install_fake_host hands them to the library
 * together with the settings tables, input fields, texture slots and fonts. gui_procs binds the
 * library's own procedures by name for the tests to drive. Tests then read texts, rectangles,
 * console lines and sounds from host; clear_records empties the per-frame records between draws
 * and clicks.
 */
#pragma once
// A recording host for the menu library: every host procedure writes what it
// was asked to do into `host`, so tests can check drawing, commands, sounds
// and rectangles without a window.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/tests/kept_lines.h"
#include "engine/mox23.h"
#include "gui/gui_mox2.h"
#include "packs/qbx_lib.h"

struct drawn_text {
  int font;
  float x, y;
  std::string text;
  int align;
};

// One call of rect_draw, with the texture read from the library's table at that slot.
struct drawn_rect {
  gui_rect_handle rect;
  int slot;
  int texture;
};

struct placed_rect {
  float x, y, w, h;
};

// A menu file held in memory, as the pack library hands it over.
struct menu_file {
  explicit menu_file(std::string text) : bytes(std::move(text)) {
    file.state = qbx_state_open;
    // file.data points into bytes, so the qbx_file is usable only while this object and its string
    // stay in place.
    file.data = reinterpret_cast<unsigned char*>(bytes.data());
    file.pos = 0;
    file.size = static_cast<int>(bytes.size());
  }
  std::string bytes;
  qbx_file file{};
};

struct fake_host {
  std::vector<std::string> output, console;
  std::vector<drawn_text> texts;
  std::vector<drawn_rect> rects;
  std::map<gui_rect_handle, placed_rect> placed;
  std::vector<gui_rect_handle> created;
  // Counts sound calls since the last clear_records; blink is what the blink procedure returns,
  // and listings counts listing calls over the whole test.
  int sounds = 0;
  int blink = 0;
  int listings = 0;
  std::vector<std::string> settings_set;  // "name index value" for each call of the typed setter
  std::vector<std::string> files;  // what the listing procedure hands out
  std::string listed_folder, listed_extension;
  int listed_flags = 0;

  // Settings: a small numeric and string list.
  char numeric_names[4][255] = {"snd_volume", "snd_menu", "aa_lines", "wnd_width"};
  float numeric_values[4] = {0.5f, 1.0f, 0.0f, 640.0f};
  char string_names[3][255] = {"player_name", "lastrace", "renderer"};
  char string_values[3][255] = {"driver", "track1", "OpenGL"};
  // numeric carries names and values but no strings, and strings carries names and texts but no
  // values; install_fake_host links them to the arrays above.
  preflist numeric{}, strings{};
  keyinput_state key_input{};
  textinput_state text_input{};
  font_record font0{}, font1{};
  font_record* fonts[GUI_FONT_SLOTS] = {};

  const int32_t* texture_table = nullptr;  // the library's own, as the last draw passed it

  // placed, created, listings and settings_set are not cleared here, so handles and listings add
  // up over a whole test.
  void clear_records() {
    output.clear();
    console.clear();
    texts.clear();
    rects.clear();
    sounds = 0;
  }
  // Handles are well above 32 bits, as the engine's quad pointers are.
  static constexpr gui_rect_handle kHandleBase = gui_rect_handle{0x7f1200000000};
};

// One host is shared by every translation unit; GuiTest::SetUp resets it with a fresh fake_host
// before each test.
inline fake_host host;

namespace fake {

inline std::vector<std::string>& output_lines() { return host.output; }
inline constexpr auto& output = keep_line<output_lines>;
inline void console(const char* line) { host.console.emplace_back(line); }
inline void sound() { ++host.sounds; }
// Records "name index value", with "(none)" for a null name; std::to_string prints six decimals,
// so 0.25 becomes "0.250000".
inline int setting(const char* name, int index, float value) {
  host.settings_set.push_back(std::string(name ? name : "(none)") + " " + std::to_string(index) + " " +
                              std::to_string(value));
  return 1;
}
inline int blink() { return host.blink; }
// The three names match case-insensitively as 0, 1 and 2; other text goes through atoi, so "-3"
// gives -3 and a word gives 0.
inline int action_index(const char* name) {
  static const char* const kActions[] = {"GAMEKEY_FORWARD", "GAMEKEY_BACKWARD", "GAMEKEY_LEFT"};
  for (int i = 0; i < 3; ++i)
    if (strcasecmp(name, kActions[i]) == 0) return i;
  return std::atoi(name);
}
inline const char* action_key(int action) {
  // One static buffer: each call overwrites the text the previous call returned.
  static char text[32];
  std::snprintf(text, sizeof text, "KEY%d", action);
  return text;
}
inline int draw_text(int font, float x, float y, const char* text, int align) {
  host.texts.push_back({font, x, y, text, align});
  return 0;
}
inline gui_rect_handle rect_create() {
  // The nth handle made is kHandleBase plus n, so handles are distinct and can be found in
  // host.created.
  const gui_rect_handle rect = fake_host::kHandleBase + static_cast<gui_rect_handle>(host.created.size());
  host.created.push_back(rect);
  return rect;
}
inline void rect_set(gui_rect_handle rect, float x, float y, float w, float h) { host.placed[rect] = {x, y, w, h}; }
inline void rect_draw(gui_rect_handle rect, const int32_t* textures, int slot) {
  // The slot indexes the library's table directly, so the library must pass only slots inside it.
  host.rects.push_back({rect, slot, textures[slot]});
  host.texture_table = textures;
}
// Hands out the names as the pack library does: malloc'ed 255-byte slots.
inline int listing(int flags, file_listing* rec) {
  ++host.listings;
  host.listed_flags = flags;
  host.listed_folder = rec->folder;
  host.listed_extension = rec->extension;
  rec->count = static_cast<int>(host.files.size());
  // One zeroed 255-byte slot more than the count, so even an empty listing gives a non-null block;
  // each name is cut to 254 characters.
  rec->names = static_cast<char*>(std::calloc(host.files.size() + 1, 255));
  for (size_t i = 0; i < host.files.size(); ++i)
    std::snprintf(rec->names + i * 255, 255, "%s", host.files[i].c_str());
  return 0;
}

}  // namespace fake

// The library's procedures, bound by name as the game binds them.
struct gui_procs {
  gui_init_fn init;
  gui_draw_fn draw;
  gui_menuproc_fn menuproc;
  gui_setmenulevel_fn setmenulevel;
  gui_getmenulevel_fn getmenulevel;
  gui_addmenu_fn addmenu;
  gui_updatecursor_fn updatecursor;
  gui_settexture_fn settexture;

  // Each lookup goes through gui_getProcAddress, which ends the process on an unknown name, so a
  // misspelled name stops the test here.
  static gui_procs bind() {
    gui_procs p{};
    p.init = reinterpret_cast<gui_init_fn>(gui_getProcAddress("gui_init"));
    p.draw = reinterpret_cast<gui_draw_fn>(gui_getProcAddress("gui_draw"));
    p.menuproc = reinterpret_cast<gui_menuproc_fn>(gui_getProcAddress("gui_menuproc"));
    p.setmenulevel = reinterpret_cast<gui_setmenulevel_fn>(gui_getProcAddress("gui_setmenulevel"));
    p.getmenulevel = reinterpret_cast<gui_getmenulevel_fn>(gui_getProcAddress("gui_getmenulevel"));
    p.addmenu = reinterpret_cast<gui_addmenu_fn>(gui_getProcAddress("gui_addmenu"));
    p.updatecursor = reinterpret_cast<gui_updatecursor_fn>(gui_getProcAddress("gui_updatecursor"));
    p.settexture = reinterpret_cast<gui_settexture_fn>(gui_getProcAddress("gui_settexture"));
    return p;
  }
};

// Hands the host to the library in the order the game uses.
inline void install_fake_host() {
  host.numeric = preflist{};
  host.numeric.names = host.numeric_names;
  host.numeric.values = host.numeric_values;
  host.numeric.count = 4;
  host.strings = preflist{};
  host.strings.names = host.string_names;
  host.strings.strings = host.string_values;
  host.strings.count = 3;
  host.font0.height = 16;
  host.font1.height = 20;
  host.fonts[0] = &host.font0;
  host.fonts[1] = &host.font1;

  reinterpret_cast<gui_setpreflist_fn>(gui_getProcAddress("gui_setpreflist"))(&host.numeric, &host.strings, nullptr);
  reinterpret_cast<gui_setinputfields_fn>(gui_getProcAddress("gui_setinputfields"))(&host.key_input, &host.text_input);
  reinterpret_cast<gui_setproc_output_fn>(gui_getProcAddress("gui_setproc_output"))(fake::output);
  reinterpret_cast<gui_setproc_consoleproc_fn>(gui_getProcAddress("gui_setproc_consoleproc"))(fake::console);
  reinterpret_cast<gui_setproc_sound_fn>(gui_getProcAddress("gui_setproc_sound"))(fake::sound);
  reinterpret_cast<gui_setproc_blink_fn>(gui_getProcAddress("gui_setproc_blink"))(fake::blink);
  reinterpret_cast<gui_setproc_convs_fn>(gui_getProcAddress("gui_setproc_convs"))(fake::action_index, fake::action_key);
  reinterpret_cast<gui_setproc_drawtext_fn>(gui_getProcAddress("gui_setproc_drawtext"))(fake::draw_text);
  reinterpret_cast<gui_setproc_drawrect_fn>(gui_getProcAddress("gui_setproc_drawrect"))(
      fake::rect_create, fake::rect_set, fake::rect_draw);
  reinterpret_cast<gui_setproc_qbxlisting_fn>(gui_getProcAddress("gui_setproc_qbxlisting"))(fake::listing);
  // gui_setproc_setting is not among the nineteen names gui_getProcList joins, so it is called
  // directly rather than looked up.
  gui_setproc_setting(nullptr);  // a host that lends only the table's procedures
  auto settexture = reinterpret_cast<gui_settexture_fn>(gui_getProcAddress("gui_settexture"));
  // Every slot gets 1000 plus its number, which the texture test checks slot by slot.
  for (int slot = 0; slot < GUI_TEXTURE_SLOTS; ++slot) settexture(slot, 1000 + slot);
  // Font heights 16 and 20 feed the text placement the tests check: a caption at x 100 with font 1
  // is drawn at 110.
  reinterpret_cast<gui_setfonts_fn>(gui_getProcAddress("gui_setfonts"))(host.fonts);
}
