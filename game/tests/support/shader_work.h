#pragma once
// What the engine the game has loaded counts of its shader work
// (engine_shader_work), for the tests and benchmarks that run the game in
// their own process. Zeros when the engine is not loaded.
#include <windows.h>

#include "engine/mox23.h"

inline mox23_shader_work shader_work() {
  mox23_shader_work work;
  HMODULE library = LoadLibraryA("engine_mox2.dll");
  if (auto count = reinterpret_cast<engine_shader_work_proc>(GetProcAddress(library, "engine_shader_work")))
    count(&work);
  if (library) FreeLibrary(library);
  return work;
}
