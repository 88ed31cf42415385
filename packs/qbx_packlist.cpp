// The pack list: finding the packs and the queries that need no file opened.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/path_map.h"
#include "common/text_utils.h"
#include "packs/qbx_procs.h"
#include "packs/qbx_rar.h"
#include "packs/qbx_search.h"

namespace {

const char* text_or_empty(const char* text) { return text ? text : ""; }

// The pack a listing index means: -1 the last, an index past the end the
// first. Null when there are no packs.
qbx_pack* pack_at(qbx_packlist* list, int i) {
  // No list, no array or no packs gives null; with 3 packs, -1 gives packs[2], and 5 or -7 gives
  // packs[0].
  if (!list || !list->packs || list->numPacks <= 0) return nullptr;
  if (i == -1) return &list->packs[list->numPacks - 1];
  if (i < 0 || i >= list->numPacks) return &list->packs[0];
  return &list->packs[i];
}

// Tells each name of the folder that looks like a pack but is a link the
// search passes over (to nothing, or round in a loop), naming it and why.
void report_unreadable_links(const char* folder, const char* extension) {
  std::string real;
  // An empty folder means the current directory; a folder that does not map reports nothing.
  if (!map_path(*folder ? folder : ".", real)) return;
  const std::string ending = std::string(".") + extension;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(real, error)) {
    const std::string name = entry.path().filename().string();
    // Only names longer than the extension, ending in it in any case, that are links whose target
    // cannot be reached are told.
    if (name.size() <= ending.size() ||
        !str_equal_nocase(name.c_str() + name.size() - ending.size(), ending.c_str()) ||
        !entry.is_symlink(error) || std::filesystem::exists(entry.path(), error))
      continue;
    const std::string game_path = std::string(folder) + name;
    if (const char* why = file_open_refusal(game_path.c_str()))
      qbx_output("ERROR: Pack %s cannot be read: %s.", game_path.c_str(), why);
  }
}

}  // namespace

qbx_packlist* qbx_clearlist(qbx_packlist* list) {
  if (!list) return list;
  list->packs = nullptr;
  list->numPacks = 0;
  // -2 marks a list holding no malloc'd packs, so qbx_init frees nothing on it.
  list->state = -2;
  list->extension = "qbx";
  list->folder = "";
  return list;
}

void qbx_init(qbx_packlist* list) {
  if (!list) return;
  const char* folder = text_or_empty(list->folder);
  const char* extension = text_or_empty(list->extension);
  std::vector<std::string> names;
  report_unreadable_links(folder, extension);
  const qbx_search_result search = qbx_find_files(std::string(folder) + "*." + extension, names);
  // A search with no handle stops before any output, a broken one after the header lines; both
  // leave the list as it was.
  if (search == qbx_search_result::no_handle) {
    qbx_output("ERROR: Invalid file handle. (%s*.%s)", folder, extension);
    return;
  }
  qbx_output("^3QBX search path is '%s*.%s'", folder, extension);
  qbx_output("^3QBX packs found:");
  if (search == qbx_search_result::broken) {
    qbx_output("ERROR: %s", "FindNextFile error.");
    return;
  }

  // Only a list already searched has an array to free and kept contents to drop.
  if (list->state == -1) {  // a second search replaces the first
    for (int i = 0; i < list->numPacks; ++i) qbx_rar_forget(list->packs[i].path);
    std::free(list->packs);
  }
  list->state = -1;
  list->numPacks = 0;
  // At least one slot, so a search that finds nothing still leaves an array for a later search to
  // free.
  list->packs = static_cast<qbx_pack*>(std::calloc(names.empty() ? 1 : names.size(), sizeof(qbx_pack)));
  if (!list->packs) return;
  int total = 0;
  for (const std::string& name : names) {
    const std::string path = folder + name;
    // A path of 256 bytes or more leaves no room for the zero end; it is skipped, so numPacks
    // counts only kept packs.
    if (path.size() >= sizeof(qbx_pack::path)) {
      qbx_output("ERROR: Pack path too long, skipped: %.64s...", path.c_str());
      continue;
    }
    qbx_pack& pack = list->packs[list->numPacks];
    str_copy_pad(path.c_str(), pack.path, sizeof pack.path);
    // Walks the pack in the helper now; later lookups use what that walk kept.
    pack.numEntries = qbx_rar_count(pack.path);
    ++list->numPacks;
    qbx_output("  %s%s (%i files)", folder, name.c_str(), pack.numEntries);
    total += pack.numEntries;
  }
  qbx_output("^3%i files in %i %s file(s)...", total, list->numPacks, extension);
}

int qbx_getfiles(qbx_packlist* list, int i) {
  // Unlike the listing, an index below -1 or past the end gives 0 rather than the first pack.
  if (!list || !list->packs || i < -1 || i >= list->numPacks) return 0;
  return pack_at(list, i) ? pack_at(list, i)->numEntries : 0;
}

void qbx_listfiles(qbx_packlist* list, int i) {
  const qbx_pack* pack = pack_at(list, i);
  if (!pack) {
    qbx_output("ERROR: No packs to list.");
    return;
  }
  qbx_output("^3%s contains:", pack->path);
  qbx_output("^3%i file(s)", qbx_rar_count(pack->path));
}

int qbx_existsfile(const char* name, qbx_packlist* list) {
  if (!name) return 0;
  // A readable disk file wins; packs are then tried in search order.
  if (game_file_readable(name)) return 1;
  for (int i = 0; list && list->packs && i < list->numPacks; ++i)
    if (qbx_rar_exists(list->packs[i].path, name)) return 1;
  return 0;
}

void qbx_dirfiles(qbx_packlist* list, const char* prefix) {
  prefix = text_or_empty(prefix);
  qbx_output("^3Listing files in dir \"%s\"", prefix);
  int found = 0;
  for (int i = 0; list && list->packs && i < list->numPacks; ++i)
    found += qbx_rar_printprefix(list->packs[i].path, prefix);
  qbx_output("^3Found %i file(s)", found);
}
