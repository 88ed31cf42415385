// Any bytes as a pack in base\, through the pack library's procedures as the
// core calls them: the pack found and counted, listed, every entry looked up,
// read into memory and extracted into the scratch file, without the password
// and, when the pack asked for one, again with it. A file comes back whole
// and alike on both paths, or not at all; nothing is written but the scratch
// file, and nothing outside the tree.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/fuzz/scratch_dir.h"
#include "common/path_map.h"
#include "packs/tests/qbx_api.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScratch = "base\\cache.tmp";
constexpr size_t kMostEntries = 8;  // looked up one by one; the rest only listed
constexpr int kLargestFile = 64 << 20;

std::vector<std::string>& lines() {
  static std::vector<std::string> kept;
  return kept;
}

// Set when the library said that a pack wants a password.
bool password_asked = false;

int keep(const char* format, ...) {
  char line[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  lines().emplace_back(line);
  password_asked |= lines().back().find("password") != std::string::npos;
  return 0;
}

const scratch_dir& scratch() {
  static const scratch_dir s("mox_pack_fuzz");
  return s;
}

std::string read_disk(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entry names the library prints for the pack, as " <name>" lines.
std::vector<std::string> entry_names(qbx_api& qbx, qbx_packlist& list) {
  lines().clear();
  qbx.dirfiles(&list, "");
  std::vector<std::string> names;
  for (const std::string& line : lines())
    if (line.size() > 1 && line[0] == ' ' && names.size() < kMostEntries) names.push_back(line.substr(1));
  return names;
}

void look_up(qbx_api& qbx, qbx_packlist& list, const std::string& name) {
  // A disk file of that name comes first on every path (the scratch file
  // itself, once an extraction has made it).
  std::string mapped;
  const bool on_disk = map_path(name.c_str(), mapped) && fs::is_regular_file(mapped);
  const bool exists = qbx.existsfile(name.c_str(), &list) == 1;
  qbx_file* f = qbx.fopen(name.c_str(), &list);
  if (!f) std::abort();
  const bool open = f->state == qbx_state_open;
  if (open && (!f->data || f->size < 0 || f->size > kLargestFile || !exists)) std::abort();
  if (!open && (f->data || f->size != 0)) std::abort();
  // Lines, then bytes, never past the end.
  for (int n = 0; qbx.ftell(f) < f->size; n++) {
    if (n > f->size) std::abort();
    qbx.freadln(f);
  }
  qbx.fseek(f, 0, 0);
  while (qbx.ftell(f) < f->size) qbx.freadch(f);
  if (qbx.freadch(f) != 0) std::abort();

  const char* real = qbx.getfilename(name.c_str(), &list);
  if (!real) std::abort();
  if (on_disk) {
    if (std::strcmp(real, name.c_str()) != 0) std::abort();
  } else {
    // Both paths deliver the entry whole and alike, or neither does.
    const bool extracted = std::strcmp(real, kScratch) == 0;
    if (extracted != open) std::abort();
    if (extracted) {
      const std::string disk = read_disk("base/cache.tmp");
      if (disk.size() != size_t(f->size) || std::memcmp(disk.data(), f->data, disk.size()) != 0) std::abort();
      if (qbx.getfilesize(name.c_str(), &list) != f->size) std::abort();
    }
  }
  qbx.fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qbx_api qbx;
  scratch().enter();
  std::error_code ignored;
  fs::remove_all("base", ignored);
  fs::create_directories("base");
  scratch_dir::write("base/fuzz.qbx", data, size);
  qbx.setConsoleadd(keep);
  qbx.setTemp(kScratch, "");
  password_asked = false;
  for (const char* password : {"", MOX_DEFAULT_PACK_PASSWORD}) {
    if (password[0] && !password_asked) break;  // every archive open costs: only locked packs again
    qbx.setpass(password);
    qbx_packlist list{};
    qbx.clearlist(&list);
    list.folder = "base\\";
    list.extension = "qbx";
    qbx.init(&list);
    if (list.numPacks != 1) std::abort();
    if (qbx.getfiles(&list, 0) != list.packs[0].numEntries || list.packs[0].numEntries < 0) std::abort();
    qbx.listfiles(&list, 0);

    file_listing listing{nullptr, 0, "", ""};
    qbx.listingfiles(qbx_list_packs, &listing, &list);
    if (listing.count < 0 || (listing.count > 0 && !listing.names)) std::abort();
    for (int i = 0; i < listing.count; i++)
      if (std::memchr(listing.names + size_t(i) * qbx_listing_slot, 0, qbx_listing_slot) == nullptr) std::abort();
    std::free(listing.names);

    std::vector<std::string> names = entry_names(qbx, list);
    names.push_back("no\\such\\file.txt");
    for (const std::string& name : names) look_up(qbx, list, name);
    std::free(list.packs);
  }
  // The pack and the scratch file are all there is: nothing else was written.
  for (const auto& e : fs::recursive_directory_iterator(".")) {
    const std::string path = e.path().lexically_normal().string();
    if (path != "base" && path != "base/fuzz.qbx" && path != "base/cache.tmp") std::abort();
  }
  scratch().leave();
  return 0;
}
