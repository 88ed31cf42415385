/*
 * Keeps the one library state and wraps each host procedure, so a procedure the host never set
 * makes the call do nothing or yield 0 or -1.
 */
#include "gui/gui_state.h"

#include "engine/mox23.h"

gui_library g_gui;

void host_print(const char* text) {
  // The text goes in as the "%s" argument, so its percent signs are printed rather than read as
  // conversions.
  if (g_gui.host.output) g_gui.host.output("%s", text ? text : "");
}

void host_console(const char* line) {
  if (g_gui.host.console && line && line[0]) g_gui.host.console(line);
}

void host_sound() {
  if (g_gui.host.sound) g_gui.host.sound();
}

gui_rect_handle host_rect_create() { return g_gui.host.rect_create ? g_gui.host.rect_create() : 0; }

void host_rect_set(gui_rect_handle rect, float x, float y, float w, float h) {
  if (g_gui.host.rect_set) g_gui.host.rect_set(rect, x, y, w, h);
}

void host_rect_draw(gui_rect_handle rect, int slot) {
  if (slot < 0 || slot >= GUI_TEXTURE_SLOTS || !g_gui.host.rect_draw) return;
  g_gui.host.rect_draw(rect, g_gui.textures, slot);
}

int host_font_height(int font) {
  if (!g_gui.fonts || font < 0 || font >= GUI_FONT_SLOTS || !g_gui.fonts[font]) return -1;
  return g_gui.fonts[font]->height;
}
