/*
 * Fills the process-wide gui record by asking the menu library's lookup for each procedure by its
 * exported name and casting each address to its field's type. One call reports every binding
 * through a single result.
 */
#include "game/shared/gui_bindings.h"

gui_bindings gui{};

namespace {
template <typename T>
bool bind(gui_getProcAddress_fn lookup, T& slot, const char* name) {
  slot = reinterpret_cast<T>(lookup(name));
  return slot != nullptr;
}
}  // namespace

int gui_bind_all(gui_getProcAddress_fn lookup) {
  if (!lookup) return 0;
  bool ok = true;
// ok sits on the right of &&, so every later bind still runs after a miss; with it on the left,
// the first missing name would stop the rest from being looked up.
#define B(field, name) ok = bind(lookup, gui.field, name) && ok
  B(init, "gui_init"); B(draw, "gui_draw"); B(menuproc, "gui_menuproc");
  B(getmenulevel, "gui_getmenulevel"); B(setmenulevel, "gui_setmenulevel");
  B(addmenu, "gui_addmenu"); B(setpreflist, "gui_setpreflist");
  B(setinputfields, "gui_setinputfields"); B(updatecursor, "gui_updatecursor");
  B(setfonts, "gui_setfonts"); B(settexture, "gui_settexture");
  B(setproc_output, "gui_setproc_output"); B(setproc_consoleproc, "gui_setproc_consoleproc");
  B(setproc_sound, "gui_setproc_sound"); B(setproc_blink, "gui_setproc_blink");
  B(setproc_convs, "gui_setproc_convs"); B(setproc_drawtext, "gui_setproc_drawtext");
  B(setproc_drawrect, "gui_setproc_drawrect"); B(setproc_qbxlisting, "gui_setproc_qbxlisting");
#undef B
  return ok ? 1 : 0;
}
