/*
 * Reads up to three help popups from blocks of the menu pack and draws each as a textured frame
 * holding one caption. helpdef_parse fills a popup's fields and sets its quad's rectangle, so it
 * has to run before either draw call shows that popup. helpdef_draw shows the popup's own caption
 * with one argument filled in, and helpdef_draw_caption centres a given text of one or more lines
 * in the same frame.
 */
#include "game/menus/help_popups.h"

#include <cstdlib>
#include <cstring>

#include "common/parse_line.h"
#include "common/text_utils.h"
#include "engine/mox23.h"
#include "game/menus/host_procs.h"
#include "game/shared/game_state.h"
#include "game/shared/packfile.h"

helpdef help_popups[HELP_POPUPS];

int helpdef_index(const char* name) {
  static const char* const names[HELP_POPUPS] = {"help_key", "help_textinput", "help_loadfile"};
  for (int i = 0; i < HELP_POPUPS; i++)
    if (name && str_equal_nocase(name, names[i])) return i;
  char* end = nullptr;
  const long n = name ? strtol(name, &end, 10) : -1;
  // Names are tried before numbers: "1" gives 1, while "3", "-1" and "1x" give -1.
  if (!name || end == name || *end != '\0' || n < 0 || n >= HELP_POPUPS) return -1;
  return static_cast<int>(n);
}

void helpdef_parse(int popup, game_packfile& reader) {
  helpdef scratch;  // a popup name outside the three reads into this
  // An unknown popup parses into scratch, so its block is still read up to its "}" and the next
  // block starts in the right place.
  helpdef& p = (popup >= 0 && popup < HELP_POPUPS) ? help_popups[popup] : scratch;
  // Only align is reset on each parse; any other field a block leaves out keeps the value it had
  // before.
  p.align = 0;
  while (reader.has_more()) {
    const char* raw = reader.read_line();
    if (raw[0] == '}') break;
    const parsed_line l = parse_line(raw);
    if (str_equal_nocase(l.name, "caption")) str_copy_pad(l.arg[0], p.caption, sizeof p.caption);
    else if (str_equal_nocase(l.name, "back")) p.back = atoi(l.arg[0]);
    else if (str_equal_nocase(l.name, "pos")) p.x = atoi(l.arg[0]), p.y = atoi(l.arg[1]);
    else if (str_equal_nocase(l.name, "size")) p.w = atoi(l.arg[0]), p.h = atoi(l.arg[1]);
    else if (str_equal_nocase(l.name, "font")) p.font = atoi(l.arg[0]);
    else if (str_equal_nocase(l.name, "align")) {
      if (str_equal_nocase(l.arg[0], "left")) p.align = 0;
      else if (str_equal_nocase(l.arg[0], "right")) p.align = 2;
      else if (str_equal_nocase(l.arg[0], "center")) p.align = 1;
    }
  }
  if (&p == &scratch || !engine || !engine->sprite) return;
  // The quad is made once and reused when the same popup is parsed again.
  if (!p.quad) p.quad = engine->sprite->create_quad();
  gui_proc_rect_set(reinterpret_cast<gui_rect_handle>(p.quad), p.x, p.y, p.w, p.h);
}

void helpdef_fill(const char* caption, const char* argument, char* out, int out_size) {
  const char* hole = strstr(caption, "%s");
  if (!hole || !argument) {
    str_copy_pad(caption, out, out_size);
    return;
  }
  const int before = static_cast<int>(hole - caption);
  // E.g. caption "Press a key for %s" with argument "Forward" gives "Press a key for Forward"; the
  // text after the hole is passed as an argument, so a % in it is copied as it stands.
  snprintf(out, out_size, "%.*s%s%s", before, caption, argument, hole + 2);
}

namespace {

int line_height(const helpdef& p) {
  if (p.font >= 0 && p.font < MOX23_FONT_COUNT && engine->text->fonts && engine->text->fonts[p.font])
    return engine->text->fonts[p.font]->height;
  // 0 when the font index is out of range or the font is not loaded.
  return 0;
}

// The frame, then the text from `top` down (its first line's place).
void draw_popup(const helpdef& p, const char* text, int top) {
  // Drawn as the menus draw their rectangles: textured even when the text
  // drawn before it left texturing off.
  if (p.back >= 0)
    gui_proc_rect_draw(reinterpret_cast<gui_rect_handle>(p.quad), reinterpret_cast<const int32_t*>(game.menu_textures),
                       p.back);
  const int font = (p.font >= 0 && p.font < MOX23_FONT_COUNT) ? p.font : 0;
  // A font index out of range draws with font 0, and the text is inset from the frame's left edge
  // by half a line height.
  engine->text->draw_text(font, p.x + line_height(p) / 2, top, text, p.align);
}

bool drawable(int popup) { return popup >= 0 && popup < HELP_POPUPS && engine && engine->text; }

}  // namespace

void helpdef_draw(int popup, const char* argument) {
  if (!drawable(popup)) return;
  const helpdef& p = help_popups[popup];
  char text[255];
  helpdef_fill(p.caption, argument, text, sizeof text);
  // E.g. y 100, h 40 and a line height of 16 put the text at 100 + 20 + 8 = 128.
  draw_popup(p, text, p.y + p.h / 2 + line_height(p) / 2);
}

void helpdef_draw_caption(int popup, const char* caption) {
  if (!drawable(popup)) return;
  // Its lines (the byte 0xA4 breaks one) stand in the middle of the frame.
  const helpdef& p = help_popups[popup];
  const char* text = caption ? caption : "";
  int lines = 1;
  for (const char* c = text; *c; c++) lines += *c == '\xA4';
  // E.g. y 100, h 60 and two lines of height 16 put the first line at 100 + (60 - 32) / 2 = 114.
  draw_popup(p, text, p.y + (p.h - lines * line_height(p)) / 2);
}
