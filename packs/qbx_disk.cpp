#include "packs/qbx_disk.h"

#include <sys/stat.h>

#include <climits>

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

int qbx_disk_length(FILE* f) {
  struct stat st;
  if (::fstat(::fileno(f), &st) != 0 || st.st_size < 0 || st.st_size > INT_MAX) return -1;
  return static_cast<int>(st.st_size);
}
