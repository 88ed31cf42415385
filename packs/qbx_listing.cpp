// File listings for the menu library: names of one folder and extension,
// from disk first, then from the packs in order.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text_utils.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_rar.h"
#include "packs/qbx_search.h"

namespace {

// The part of a stored entry name after its last backslash (the whole name
// when it has none).
std::string file_part(const std::string& entry) {
  const size_t slash = entry.find_last_of('\\');
  return slash == std::string::npos || slash == 0 ? entry : entry.substr(slash + 1);
}

}  // namespace

void qbx_listingfiles(int flags, file_listing* rec, qbx_packlist* list) {
  if (!rec) return;
  const char* folder = rec->folder ? rec->folder : "";
  const char* extension = rec->extension ? rec->extension : "";
  const bool want_disk = (flags & 0xFF) == 0x0F;
  const bool want_packs = ((flags >> 8) & 0xFF) == 0x0F;

  std::vector<std::string> names;
  if (want_disk) {
    switch (qbx_find_files(std::string(folder) + "*." + extension, names)) {
      case qbx_search_result::no_handle:
        if (!want_packs) qbx_output("ERROR: Invalid file handle. (%s*.%s)", folder, extension);
        break;
      case qbx_search_result::broken:
        qbx_output("ERROR: FindNextFile error.");
        break;
      case qbx_search_result::complete:
        break;
    }
  }
  if (want_packs) {
    for (int i = 0; list && list->packs && i < list->numPacks; ++i)
      for (const std::string& entry : qbx_rar_listmatching(list->packs[i].path, folder, extension))
        names.push_back(file_part(entry));
  }

  // Each name loses its dot and extension and takes one zero-filled slot.
  rec->count = 0;
  rec->names = nullptr;
  if (names.empty()) return;
  rec->names = static_cast<char*>(std::calloc(names.size(), qbx_listing_slot));
  if (!rec->names) return;
  const size_t cut = std::strlen(extension) + 1;
  for (const std::string& name : names) {
    const std::string base = name.size() > cut ? name.substr(0, name.size() - cut) : std::string();
    str_copy_pad(base.c_str(), rec->names + size_t(rec->count) * qbx_listing_slot, qbx_listing_slot);
    ++rec->count;
  }
}
