#include "core/world/obj_data_file.h"

#include <cstring>
#include <string>

#include "common/path_map.h"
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
  // Something other than a file at the name (a folder, a FIFO, a link to
  // nothing or in a loop) is told for what it is; a name with nothing at it,
  // or an empty file, as not found or empty.
  const char* refusal = fits ? file_open_refusal(path) : nullptr;
  if (refusal && std::strcmp(refusal, "no such file") == 0) refusal = nullptr;
  const std::string why = refusal ? std::string("cannot be read: ") + refusal : "not found or empty";
  if (missing == obj_missing::warn) core_output("^3Warning! %s %s %s.", what, path, why.c_str());
  if (missing == obj_missing::fail) {
    core_output("^1Error! %s %s %s.", what, path, why.c_str());
    throw obj_load_error(std::string(what) + " " + path + " " + why);
  }
  return false;
}
