// The library's exports: the engine record by renderer name, the version
// word, and the window modes each renderer opens.
#include <windows.h>

#include "common/export.h"
#include "common/text_utils.h"
#include "engine/dx9/dx9_window.h"
#include "engine/engine_factory.h"

namespace {

// OpenGL opens a window of any size.
int32_t any_window(mox23_window_mode*, int32_t) { return MOX23_ANY_WINDOW; }

struct renderer {
  const char* name;
  mox23_engine* (*create)();
  int32_t (*window_modes)(mox23_window_mode* modes, int32_t capacity);
};

// Compared in this order, ignoring case.
const renderer kRenderers[] = {
    {"OpenGL", create_gl_engine, any_window},
    {"DirectX9", create_dx9_engine, dx9_window_modes},
    {"OpenGL_noshader", create_gl_ns_engine, any_window},
    {"DirectX9_noshader", create_dx9_ns_engine, dx9_window_modes},
};

const renderer* find_renderer(const char* name) {
  for (const renderer& r : kRenderers)
    if (name && str_equal_nocase(name, r.name)) return &r;
  return nullptr;
}

}  // namespace

extern "C" MOX_EXPORT mox23_engine* getEngine23API(const char* name) {
  if (const renderer* r = find_renderer(name)) return r->create();
  // The name goes in as an argument, never as the format.
  MessageBoxA(nullptr, va_format("FATAL ERROR!\nThere is no engine API called %s!", name ? name : ""),
              "MOX v2.3", MB_OK);
  return nullptr;
}

extern "C" MOX_EXPORT unsigned int getEngineVersion() { return MOX23_ENGINE_VERSION; }

extern "C" MOX_EXPORT int32_t getEngineWindowModes(const char* name, mox23_window_mode* modes, int32_t capacity) {
  const renderer* r = find_renderer(name);
  return r ? r->window_modes(modes, capacity < 0 ? 0 : capacity) : MOX23_NO_RENDERER;
}

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
