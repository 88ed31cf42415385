#include "core/world/obj_data_file.h"

#include <string>

#include "core/core_files.h"
#include "core/core_globals.h"
#include "core/world/obj_kit.h"

bool obj_read_data(const char* folder, const char* name, const char* extension, const char* what,
                   obj_missing missing, const std::function<void(const char* path, const parsed_line& line)>& line) {
  char path[255];
  const bool fits = obj_path(path, folder, name, extension);
  core_packfile file;
  if (fits && file.open(path) > 0) {
    while (file.hasMore()) line(path, file.readRecord());
    return true;
  }
  if (missing == obj_missing::warn) core_output("^3Warning! %s %s not found or empty.", what, path);
  if (missing == obj_missing::fail) {
    core_output("^1Error! %s %s not found or empty.", what, path);
    throw obj_load_error(std::string(what) + " " + path + " not found or empty");
  }
  return false;
}
