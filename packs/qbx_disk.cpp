/*
 * Opens game paths for reading only when fstat shows a regular file; folders and other kinds are
 * closed and refused.
 */
#include "packs/qbx_disk.h"

#include <sys/stat.h>

#include "common/path_map.h"

FILE* qbx_disk_open(const char* name) {
  if (!name || !*name) return nullptr;
  FILE* f = mox_fopen(name, "rb");
  if (!f) return nullptr;
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}
