// The library's exports, its name table and the procedures that start it,
// draw the live items and dispatch clicks.
#include <cstring>

#include "common/export.h"
#include "common/text_utils.h"
#include "gui/gui_fatal.h"
#include "gui/gui_item.h"
#include "gui/gui_state.h"
#include "gui/menu_defines.h"
#include "gui/menu_parser.h"
#include "gui/menu_settings.h"

namespace {

// An item belongs to the shown level when its menuID equals g_gui.level; menuID 0 marks items
// shown on every level, but only while the level is not negative, so level -1 hides them too.
bool level_item(const gui_item* item) {
  return item->menuID == g_gui.level || (item->menuID == 0 && g_gui.level >= 0);
}

bool popup_item(const gui_item* item) { return item->menuID == g_gui.popup_level; }

// Saves next before deleting each item, since a deleted item's link cannot be read; head, tail,
// item_count and items_full_told are then reset so the next append starts an empty list.
void delete_items() {
  for (gui_item* item = g_gui.head; item;) {
    gui_item* next = item->next;
    delete item;
    item = next;
  }
  g_gui.head = g_gui.tail = nullptr;
  g_gui.item_count = 0;
  g_gui.items_full_told = false;
}

void gui_init(qbx_file* file) {
  // The version line goes only to an output procedure the host has already set; the closing
  // host_print is not gated here.
  if (g_gui.host.output) g_gui.host.output("Version of gui_mox2.dll: %X", GUI_VERSION);
  menu_define_reset();
  menu_operators_init();
  // Items of an earlier list are no longer reached: release them.
  delete_items();
  item_append(menu_read_item(file, ITEM_CAPTION));
  host_print("Init of gui_mox2.dll... done.");
}

// One walk in list order, so later items paint over earlier ones and popup items are drawn among
// level items, not after them; an item that passes both tests is drawn twice.
void gui_draw() {
  for (gui_item* item = g_gui.head; item; item = item->next) {
    if (level_item(item)) item->draw();
    if (popup_item(item)) item->draw();
  }
}

void gui_menuproc(int button) {
  // Cleared first so gui_button can tell whether an item in this dispatch already asked for a
  // level; the switch is applied only after the walk, so every item is tested against the level
  // the click arrived at.
  g_gui.pending_level = -1;
  for (gui_item* item = g_gui.head; item; item = item->next) {
    // While a popup is open, level items get no clicks; only the popup's items do.
    if (g_gui.popup_level == -1 && level_item(item)) item->click(button);
    if (popup_item(item)) item->click(button);
  }
  if (g_gui.pending_level != -1) g_gui.level = g_gui.pending_level;
}

void gui_setmenulevel(int level, int popup) {
  g_gui.level = level;
  g_gui.popup_level = popup;
}

int gui_getmenulevel() { return g_gui.level; }

void gui_addmenu(qbx_file* file) { menu_read_file(file); }

void gui_setpreflist(preflist* numeric, preflist* strings, keynames* keys) {
  g_gui.numeric = numeric;
  g_gui.strings = strings;
  g_gui.keys = keys;
}

void gui_updatecursor(int x, int y) {
  g_gui.cursor_x = x;
  g_gui.cursor_y = y;
}

void gui_setfonts(font_record** fonts) { g_gui.fonts = fonts; }

void gui_settexture(int slot, int texture_id) {
  // Slots outside 0 to GUI_TEXTURE_SLOTS - 1 are ignored without notice.
  if (slot >= 0 && slot < GUI_TEXTURE_SLOTS) g_gui.textures[slot] = texture_id;
}

void gui_setinputfields(keyinput_state* keys, textinput_state* texts) {
  g_gui.key_input = keys;
  g_gui.text_input = texts;
}

void gui_setproc_output(gui_output_proc proc) { g_gui.host.output = proc; }
void gui_setproc_consoleproc(gui_console_proc proc) { g_gui.host.console = proc; }
void gui_setproc_sound(gui_sound_proc proc) { g_gui.host.sound = proc; }
void gui_setproc_blink(gui_blink_proc proc) { g_gui.host.blink = proc; }

void gui_setproc_convs(gui_action_index_proc index, gui_action_key_proc key) {
  g_gui.host.action_index = index;
  g_gui.host.action_key = key;
}

void gui_setproc_drawtext(gui_drawtext_proc proc) { g_gui.host.draw_text = proc; }

void gui_setproc_drawrect(gui_rect_create_proc create, gui_rect_set_proc set, gui_rect_draw_proc draw) {
  g_gui.host.rect_create = create;
  g_gui.host.rect_set = set;
  g_gui.host.rect_draw = draw;
}

void gui_setproc_qbxlisting(gui_listing_proc proc) { g_gui.host.listing = proc; }

struct gui_proc_entry {
  const char* name;
  void* proc;
};

// The table stores every procedure as void*; a caller of gui_getProcAddress must cast the pointer
// back to the procedure's own type before calling it.
template <typename Fn>
void* entry(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// These names are matched without regard to case by gui_getProcAddress, and their order is the
// order of gui_getProcList's output.
const gui_proc_entry kProcTable[GUI_PROC_COUNT] = {
    {"gui_init", entry(gui_init)},
    {"gui_draw", entry(gui_draw)},
    {"gui_menuproc", entry(gui_menuproc)},
    {"gui_setmenulevel", entry(gui_setmenulevel)},
    {"gui_getmenulevel", entry(gui_getmenulevel)},
    {"gui_addmenu", entry(gui_addmenu)},
    {"gui_setpreflist", entry(gui_setpreflist)},
    {"gui_updatecursor", entry(gui_updatecursor)},
    {"gui_setfonts", entry(gui_setfonts)},
    {"gui_settexture", entry(gui_settexture)},
    {"gui_setinputfields", entry(gui_setinputfields)},
    {"gui_setproc_output", entry(gui_setproc_output)},
    {"gui_setproc_consoleproc", entry(gui_setproc_consoleproc)},
    {"gui_setproc_sound", entry(gui_setproc_sound)},
    {"gui_setproc_blink", entry(gui_setproc_blink)},
    {"gui_setproc_convs", entry(gui_setproc_convs)},
    {"gui_setproc_drawtext", entry(gui_setproc_drawtext)},
    {"gui_setproc_drawrect", entry(gui_setproc_drawrect)},
    {"gui_setproc_qbxlisting", entry(gui_setproc_qbxlisting)},
};

constexpr size_t kProcListSize = 4096;
// One static buffer: each gui_getProcList call rewrites it, so every pointer it has returned shows
// the latest list.
char g_proc_list[kProcListSize];

// Appends within the list buffer; whatever does not fit is cut.
void append_bounded(size_t& used, const char* text) {
  const size_t length = std::strlen(text);
  // Room leaves one byte for the terminator; with used at 4090 and text "gui_draw", room is 5,
  // only "gui_d" is copied and used becomes 4095.
  const size_t room = kProcListSize - 1 - used;
  const size_t n = length < room ? length : room;
  std::memcpy(g_proc_list + used, text, n);
  used += n;
  g_proc_list[used] = 0;
}

}  // namespace

extern "C" {

MOX_EXPORT uint32_t gui_getVersion(void) { return GUI_VERSION; }

MOX_EXPORT void* gui_getProcAddress(const char* name) {
  // A null name matches nothing and falls through to gui_fatal, which ends the process, so the
  // nullptr return is never reached.
  for (const gui_proc_entry& e : kProcTable)
    if (name && str_equal_nocase(e.name, name)) return e.proc;
  gui_fatal(va_format("Fatal Error!\nProcess, called '%s' cannot be loaded.", name ? name : "(null)"));
  return nullptr;
}

MOX_EXPORT const char* gui_getProcList(const char* separator) {
  size_t used = 0;
  g_proc_list[0] = 0;
  for (int i = 0; i < GUI_PROC_COUNT; ++i) {
    // No separator precedes the first name; a null separator is taken as empty.
    if (i > 0) append_bounded(used, separator ? separator : "");
    append_bounded(used, kProcTable[i].name);
  }
  return g_proc_list;
}

// The underscore-prefixed exports forward to the plain ones, so both names behave alike.
MOX_EXPORT uint32_t _gui_getVersion(void) { return gui_getVersion(); }
MOX_EXPORT void* _gui_getProcAddress(const char* name) { return gui_getProcAddress(name); }
MOX_EXPORT const char* _gui_getProcList(const char* separator) { return gui_getProcList(separator); }

// Exported on its own rather than through kProcTable, so gui_getProcAddress and gui_getProcList do
// not see it.
MOX_EXPORT void gui_setproc_setting(gui_setting_proc proc) { g_gui.host.setting = proc; }
MOX_EXPORT void _gui_setproc_setting(gui_setting_proc proc) { gui_setproc_setting(proc); }

}  // extern "C"
