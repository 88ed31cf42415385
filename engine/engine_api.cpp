// The library's two exports: the engine record by renderer name, and the
// version word.
#include <windows.h>

#include "common/export.h"
#include "common/text_utils.h"
#include "engine/engine_factory.h"

namespace {

struct renderer {
  const char* name;
  mox23_engine* (*create)();
};

// Compared in this order, ignoring case.
const renderer kRenderers[] = {
    {"OpenGL", create_gl_engine},
    {"DirectX9", create_dx9_engine},
    {"OpenGL_noshader", create_gl_ns_engine},
    {"DirectX9_noshader", create_dx9_ns_engine},
};

}  // namespace

extern "C" MOX_EXPORT mox23_engine* getEngine23API(const char* name) {
  for (const renderer& r : kRenderers)
    if (name && str_equal_nocase(name, r.name)) return r.create();
  // The name goes in as an argument, never as the format.
  MessageBoxA(nullptr, va_format("FATAL ERROR!\nThere is no engine API called %s!", name ? name : ""),
              "MOX v2.3", MB_OK);
  return nullptr;
}

extern "C" MOX_EXPORT unsigned int getEngineVersion() { return MOX23_ENGINE_VERSION; }

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
