// The library's message box, owned by the engine's window when there is one.
#include "modellib/model_internal.h"

#if __has_include(<windows.h>)
#include <windows.h>

void msg_box(const char* text) {
  HWND owner = (model_engine && model_engine->window) ? model_engine->window->hwnd : nullptr;
  MessageBoxA(owner, text, "modellib_mox2.dll", MB_OK);
}
#else
#include <cstdio>

// Until the platform layer's windows.h is in the tree.
void msg_box(const char* text) { std::fprintf(stderr, "modellib_mox2.dll: %s\n", text); }
#endif
