// Directory search: one folder, a wildcard mask ("*" and "?", any case), the
// results in a fixed order (names compared without case, then byte by byte)
// so that the same folder always lists the same way.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "common/path_map.h"

namespace {

// The stat result is taken once while the folder is listed, so later FindNextFileA calls report
// that snapshot and not the file's current state.
struct found_file {
  std::string name;
  struct stat st;
};

// A handle from FindFirstFileA points at one of these; files is already sorted and next indexes
// the entry that FindNextFileA returns next.
struct find_search {
  std::vector<found_file> files;
  size_t next = 0;
};

// Every live handle is in this set, so FindNextFileA and FindClose reject an unknown or closed
// handle before they use it.
std::set<find_search*>& open_searches() {
  static std::set<find_search*> searches;
  return searches;
}

// Folds ASCII A to Z only; every other byte, including non-ASCII, must match exactly.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Example: mask "a*c", name "abbc": 'a' matches, '*' marks resume at "bbc", 'c' fails against 'b'
// twice, each time restarting after the star one byte later, then matches the last 'c'.
bool wildcard_match(const char* mask, const char* name) {
  // Iterative matcher with one backtrack point for the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (*mask == '?' || (*mask && fold(*mask) == fold(*name))) {
      ++mask;
      ++name;
    } else if (star) {
      // Let the last '*' absorb one more character of the name, then try the rest of the mask
      // again.
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  // Trailing stars match nothing, so "a*" matches "a", but "a?" does not.
  return *mask == '\0';
}

// Names equal apart from case are ordered by their bytes, so "README" comes before "Readme" and
// the order is total.
bool name_order(const found_file& a, const found_file& b) {
  int c = strcasecmp(a.name.c_str(), b.name.c_str());
  return c != 0 ? c < 0 : a.name < b.name;
}

// 11644473600 is the number of seconds between 1601-01-01 and 1970-01-01; tv_sec 0 gives
// 116444736000000000 steps.
FILETIME to_filetime(const timespec& t) {
  // 100-nanosecond steps since 1601-01-01.
  const uint64_t steps = (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull +
                         static_cast<uint64_t>(t.tv_nsec) / 100u;
  return FILETIME{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
}

// Zeroing first leaves every field that is not set below at 0; directories report size 0, and a
// missing owner write bit sets read-only.
void fill(const found_file& f, WIN32_FIND_DATAA* data) {
  std::memset(data, 0, sizeof *data);
  const bool dir = S_ISDIR(f.st.st_mode);
  data->dwFileAttributes = dir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!(f.st.st_mode & S_IWUSR)) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  const uint64_t size = dir ? 0 : static_cast<uint64_t>(f.st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size);
  data->ftCreationTime = to_filetime(f.st.st_ctim);
  data->ftLastAccessTime = to_filetime(f.st.st_atim);
  data->ftLastWriteTime = to_filetime(f.st.st_mtim);
  std::memcpy(data->cFileName, f.name.c_str(), f.name.size() + 1);  // length checked when listed
}

}  // namespace

// Example: "saves\\*.sav" gives folder "saves" and mask "*.sav"; a pattern without a separator
// searches the working directory. The whole folder is read, filtered and sorted before the first
// entry is returned.
HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string whole(pattern);
  const size_t cut = whole.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : whole.substr(0, cut);
  std::string mask = cut == std::string::npos ? whole : whole.substr(cut + 1);
  // A pattern ending in a separator, such as "saves\\", leaves no mask.
  if (mask.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (mask == "*.*") mask = "*";  // every name, with or without a dot

  std::string dir_path = ".";
  if (!folder.empty() && !map_path(folder.c_str(), dir_path)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = opendir(dir_path.c_str());
  if (!dir) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto* search = new find_search;
  while (dirent* e = readdir(dir)) {
    found_file f;
    f.name = e->d_name;
    // "." and ".." are kept whenever the mask matches them, as "*" does.
    if (f.name.size() >= MAX_PATH || !wildcard_match(mask.c_str(), e->d_name)) continue;
    // An entry that stat cannot read, such as a dangling symlink, is left out.
    if (stat((dir_path + "/" + f.name).c_str(), &f.st) != 0) continue;
    search->files.push_back(std::move(f));
  }
  closedir(dir);
  if (search->files.empty()) {
    delete search;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(search->files.begin(), search->files.end(), name_order);
  fill(search->files[0], data);
  search->next = 1;
  // The handle is registered only on success, so a failed call leaves nothing to close.
  open_searches().insert(search);
  return search;
}

BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
  auto* search = static_cast<find_search*>(find);
  // A null data pointer is reported as an invalid handle as well.
  if (!open_searches().count(search) || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Once the list is used up, each further call fails the same way; the handle stays open until
  // FindClose.
  if (search->next >= search->files.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  fill(search->files[search->next++], data);
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) {
  auto* search = static_cast<find_search*>(find);
  // A second FindClose on the same handle finds nothing to erase and deletes nothing.
  if (!open_searches().erase(search)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete search;
  return TRUE;
}
