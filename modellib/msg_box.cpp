// The library's message box, owned by the engine's window when there is one.
#include <windows.h>

#include "modellib/model_internal.h"

void msg_box(const char* text) {
  HWND owner = (model_engine && model_engine->window) ? model_engine->window->hwnd : nullptr;
  MessageBoxA(owner, text, "modellib_mox2.dll", MB_OK);
}
