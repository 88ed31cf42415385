// Game files resolved to a real file name: the file itself on disk, or the
// scratch file holding the entry from the first pack that has it.
#include <climits>

#include "common/file_read.h"
#include "common/path_map.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_rar.h"

namespace {

// Index of the first pack that extracts the entry, -1 when none does.
int extract_from_packs(const char* name, qbx_packlist* list) {
  for (int i = 0; name && list && list->packs && i < list->numPacks; ++i)
    if (qbx_rar_extract(list->packs[i].path, name)) return i;
  return -1;
}

}  // namespace

void qbx_extractfile(const char* name, qbx_packlist* list) { extract_from_packs(name, list); }

const char* qbx_getfilename(const char* name, qbx_packlist* list) {
  if (!name || game_file_readable(name)) return name;
  if (extract_from_packs(name, list) >= 0) return qbx_scratch_file;
  // Found nowhere: the name itself, which does not open, rather than the
  // scratch file and whatever an earlier extraction left in it.
  return name;
}

int qbx_getfilesize(const char* name, qbx_packlist* list) {
  if (!name) return -1;
  if (FILE* f = mox_fopen_regular(name)) {
    const long long length = file_length(f);
    std::fclose(f);
    return length >= 0 && length <= INT_MAX ? static_cast<int>(length) : -1;
  }
  const int pack = extract_from_packs(name, list);
  return pack < 0 ? -1 : qbx_rar_entrysize(list->packs[pack].path, name);
}
