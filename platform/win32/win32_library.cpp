// Dynamic libraries. "name.dll" means "name.so"; a relative name is looked up
// in the program's own folder, then in the game tree (the working directory),
// through the path mapping. dlopen always gets a path, so the system's search
// path never picks a library.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include "common/path_map.h"

namespace {

bool ends_with_nocase(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  return strncasecmp(s.c_str() + s.size() - n, suffix, n) == 0;
}

// "x.dll" -> "x.so"; a name without an extension gets ".so", as Windows gives
// such a name ".dll".
std::string linux_library_name(std::string name) {
  if (ends_with_nocase(name, ".dll")) return name.substr(0, name.size() - 4) + ".so";
  const size_t last = name.find_last_of("/\\");
  const std::string file = last == std::string::npos ? name : name.substr(last + 1);
  if (file.find('.') == std::string::npos) name += ".so";
  return name;
}

std::string program_folder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = '\0';
  std::string path(buf);
  return path.substr(0, path.find_last_of('/'));
}

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool find_library(const char* name, std::string& path) {
  if (name[0] == '/') {
    path = name;
    return is_file(path);
  }
  const std::string wanted = linux_library_name(name);
  const std::string folder = program_folder();
  if (!folder.empty() && map_path(wanted.c_str(), path, false, folder.c_str()) && is_file(path)) return true;
  if (map_path(wanted.c_str(), path) && is_file(path)) {
    if (path.find('/') == std::string::npos) path = "./" + path;
    return true;
  }
  return false;
}

}  // namespace

HMODULE WINAPI LoadLibraryA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string path;
  if (!find_library(name, path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // The file is there but does not load (a missing symbol, a wrong
    // architecture): say why, the caller only sees a null handle.
    std::fprintf(stderr, "LoadLibraryA(\"%s\"): %s\n", name, dlerror());
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  return static_cast<HMODULE>(handle);
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!name || IS_INTRESOURCE(name)) {  // ordinals do not exist here
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(module, name);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  if (!module || dlclose(module) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
