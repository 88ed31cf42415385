#include "common/paths/path_index.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// More folders than a game tree holds; past it every listing is dropped
// (tests make many trees in one process).
constexpr size_t kMostFolders = 4096;

struct entry {
  std::string name;
  entry_kind kind;
};

struct listing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{}, changed{};
  // Read after the folder's last change: a later change moves its time on.
  bool settled = false;
  std::vector<entry> entries;                        // sorted by name, byte by byte
  std::unordered_map<std::string, size_t> by_folded;  // the first entry of each folded name
};

std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

entry_kind kind_of(unsigned char type) {
  switch (type) {
    case DT_REG: return entry_kind::file;
    case DT_DIR: return entry_kind::folder;
    case DT_LNK: return entry_kind::link;
    case DT_UNKNOWN: return entry_kind::unknown;
    default: return entry_kind::other;
  }
}

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::mutex index_lock;
std::unordered_map<std::string, listing>& listings() {
  static auto* kept = new std::unordered_map<std::string, listing>;
  return *kept;
}
std::atomic<uint64_t> folder_reads{0};
std::atomic<uint64_t> file_opens{0};

// Reads the folder's names into `out`; false when it cannot be opened.
bool read_listing(const std::string& folder, const struct stat& st, listing& out) {
  // File times come from the coarse clock: a folder whose time is not
  // before this moment may change again within the same tick unseen.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return false;
  ++folder_reads;
  out = listing();
  out.device = st.st_dev;
  out.inode = st.st_ino;
  out.modified = st.st_mtim;
  out.changed = st.st_ctim;
  // Names come and go with the modification time; the change time (which
  // moves with attributes too) only has to stay as it was.
  out.settled = before(st.st_mtim, now);
  while (dirent* e = ::readdir(d)) {
    const std::string_view name(e->d_name);
    if (name == "." || name == "..") continue;
    out.entries.push_back({std::string(name), kind_of(e->d_type)});
  }
  ::closedir(d);
  std::sort(out.entries.begin(), out.entries.end(), [](const entry& a, const entry& b) { return a.name < b.name; });
  for (size_t i = 0; i < out.entries.size(); ++i) out.by_folded.emplace(folded(out.entries[i].name), i);
  return true;
}

bool unchanged(const listing& l, const struct stat& st) {
  return l.settled && l.device == st.st_dev && l.inode == st.st_ino && same_time(l.modified, st.st_mtim) &&
         same_time(l.changed, st.st_ctim);
}

}  // namespace

bool path_index_find(const std::string& folder, std::string_view name, std::string& found, entry_kind& kind) {
  struct stat st;
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::lock_guard<std::mutex> hold(index_lock);
  auto& kept = listings();
  auto it = kept.find(folder);
  if (it == kept.end() || !unchanged(it->second, st)) {
    listing fresh;
    if (!read_listing(folder, st, fresh)) {
      if (it != kept.end()) kept.erase(it);
      return false;
    }
    if (it == kept.end() && kept.size() >= kMostFolders) kept.clear();
    it = kept.insert_or_assign(folder, std::move(fresh)).first;
  }
  const listing& l = it->second;
  const auto exact = std::lower_bound(l.entries.begin(), l.entries.end(), name,
                                      [](const entry& e, std::string_view n) { return e.name < n; });
  const entry* hit = nullptr;
  if (exact != l.entries.end() && exact->name == name) {
    hit = &*exact;
  } else if (auto f = l.by_folded.find(folded(name)); f != l.by_folded.end()) {
    hit = &l.entries[f->second];
  }
  if (!hit) {
    kind = entry_kind::missing;
    return true;
  }
  found = hit->name;
  kind = hit->kind;
  return true;
}

void path_index_forget(const char* folder) {
  struct stat st;
  const bool known = folder && ::stat(*folder ? folder : ".", &st) == 0;
  std::lock_guard<std::mutex> hold(index_lock);
  auto& kept = listings();
  for (auto it = kept.begin(); it != kept.end();) {
    const bool same = known && it->second.device == st.st_dev && it->second.inode == st.st_ino;
    it = same || (folder && it->first == folder) ? kept.erase(it) : std::next(it);
  }
}

uint64_t path_index_folder_reads() { return folder_reads.load(); }

void path_index_count_open() { ++file_opens; }

uint64_t path_index_file_opens() { return file_opens.load(); }
