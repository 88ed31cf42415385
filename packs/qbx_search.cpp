/*
 * Collects the names matching a Windows wildcard in one FindFirstFileA/FindNextFileA loop,
 * skipping overlong names with an error line, and tells a search that never started from one that
 * ended early.
 */
#include "packs/qbx_search.h"

#include <windows.h>

#include "packs/qbx_procs.h"

qbx_search_result qbx_find_files(const std::string& pattern, std::vector<std::string>& names) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return qbx_search_result::no_handle;
  do {
    if (std::string(found.cFileName).size() > 254)
      qbx_output("ERROR: Name too long, skipped: %.64s...", found.cFileName);
    else
      names.emplace_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  // GetLastError is read right after FindNextFileA fails and before FindClose. Only
  // ERROR_NO_MORE_FILES means every match was seen.
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  return complete ? qbx_search_result::complete : qbx_search_result::broken;
}
