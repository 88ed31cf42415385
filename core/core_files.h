#pragma once
// Game files for the core: the last-file text with its loading hook, name
// resolution, and the line reader over files the pack library holds in
// memory. Both go through the pack procedures of core_packs.h on the core's
// pack list.
#include <cstdint>

#include "common/export.h"
#include "common/parse_line.h"
#include "packs/qbx_lib.h"

// The loading hook: told the name of every file the core is about to load.
typedef void (*core_lastfile_proc)(const char* name);

// Remembers the name as the last file and tells the loading hook.
MOX_EXPORT void core_note_file(const char* name);

// Notes the name, then the real file to open: the name itself when it is on
// disk, the scratch file when a pack held it. A name found nowhere comes back
// unchanged, so opening it fails. The text belongs to the pack library.
MOX_EXPORT const char* core_resolve_file(const char* name, qbx_packlist* list);

MOX_EXPORT char* core_getlastfile();
MOX_EXPORT void core_setlastfilescreen(core_lastfile_proc hook);

// A data file read line by line from memory. A missing file reads as empty,
// so a reader keeps its defaults:
//   core_packfile f; f.open("vehicles\\car.kdx");
//   while (f.hasMore()) { parsed_line r = f.readRecord(); ... }
//   f.close();
class MOX_EXPORT core_packfile {
 public:
  core_packfile() = default;
  ~core_packfile() { close(); }
  core_packfile(const core_packfile&) = delete;
  core_packfile& operator=(const core_packfile&) = delete;

  int open(const char* path);  // notes the path; returns the size (0 when missing)
  void close();
  int size();     // size of the file held
  int getSize();  // size remembered at open
  void seek(int offset, int origin);  // origin 0 start, 1 current, 2 end
  int tell();
  int hasMore();
  char* readLine();          // next line without its end (CR, LF or CR LF)
  parsed_line readRecord();  // next line split by parse_line
  void findKey(const char* key);  // reads on from the line after the first record with that key

 private:
  qbx_file* handle_ = nullptr;
  int32_t opened_size_ = 0;
  // The path given to open: the last-file text changes when a reader
  // resolves further files while this one is open.
  char path_[255] = {};
};
