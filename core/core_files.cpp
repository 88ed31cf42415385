/*
 * Routes game-file access through the pack library. Every open or name resolution first records
 * the name as the last file and passes it to the loading hook, then calls the core_qbx procedure
 * when it is set. core_packfile wraps a pack handle, remembers the size at open, and reads lines
 * and parsed records. A file that failed to open reads as empty.
 */
#include "core/core_files.h"

#include <cstring>

#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/core_packs.h"

namespace {

constexpr unsigned int last_file_size = 255;
char last_file[last_file_size] = {};

void no_hook(const char*) {}
// The hook is never null, because a null hook is replaced by no_hook, so core_note_file calls it
// without a test.
core_lastfile_proc loading_hook = no_hook;

}  // namespace

void core_note_file(const char* name) {
  // Names longer than the buffer are cut to fit.
  str_copy_pad(name, last_file, last_file_size);
  loading_hook(last_file);
}

const char* core_resolve_file(const char* name, qbx_packlist* list) {
  core_note_file(name);
  if (!core_qbx.getfilename) return name;
  return core_qbx.getfilename(name, list);
}

char* core_getlastfile() { return last_file; }

void core_setlastfilescreen(core_lastfile_proc hook) { loading_hook = hook ? hook : no_hook; }

int core_packfile::open(const char* path) {
  close();
  str_copy_pad(path, path_, sizeof path_);
  core_note_file(path);
  if (core_qbx.fopen) handle_ = core_qbx.fopen(path, core_pack_list);
  // With no handle, the size is 0, so hasMore is false from the start.
  opened_size_ = size();
  return opened_size_;
}

void core_packfile::close() {
  if (handle_ && core_qbx.fclose) core_qbx.fclose(handle_);
  handle_ = nullptr;
}

int core_packfile::size() { return handle_ ? core_qbx.fsize(handle_) : 0; }

int core_packfile::getSize() { return opened_size_; }

void core_packfile::seek(int offset, int origin) {
  if (handle_) core_qbx.fseek(handle_, offset, origin);
}

int core_packfile::tell() { return handle_ ? core_qbx.ftell(handle_) : 0; }

// Compares against the size remembered at open, not the current size.
int core_packfile::hasMore() { return handle_ && tell() < opened_size_ ? 1 : 0; }

char* core_packfile::readLine() {
  // A missing file gives a shared empty string instead of null.
  static char empty[1];
  return handle_ ? core_qbx.freadln(handle_) : empty;
}

parsed_line core_packfile::readRecord() {
  char field[kParsedFieldSize];
  const char* line = readLine();
  str_copy_pad(line, field, sizeof field);
  // Only a warning: the cut line is still parsed and returned.
  if (std::strlen(line) >= sizeof field)
    core_output("^3WARNING: a line of %s is longer than %i characters and was cut.", path_,
                kParsedFieldSize - 1);
  return parse_line(field);
}

void core_packfile::findKey(const char* key) {
  // Always rewinds first. When no record has the key, the reader is left at the end of the file.
  seek(0, 0);
  while (hasMore())
    if (str_equal_nocase(readRecord().name, key)) return;
}
