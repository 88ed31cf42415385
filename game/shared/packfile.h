#pragma once
// game_packfile: the game's line reader for its text files, on disk or in a
// pack. Opening goes through the core (core_qbx_fopen); reading through the
// pack procedures the game binds at start-up.
#include "packs/qbx_lib.h"

// The procedures the reader uses; start-up fills them.
struct packfile_procs {
  qbx_file* (*fopen)(const char* name) = nullptr;
  qbx_fclose_proc fclose = nullptr;
  qbx_fseek_proc fseek = nullptr;
  qbx_ftell_proc ftell = nullptr;
  qbx_fsize_proc fsize = nullptr;
  qbx_freadln_proc freadln = nullptr;
};
extern packfile_procs packfile;

class game_packfile {
 public:
  ~game_packfile() { close(); }
  // 1 when the file exists (on disk or in a pack). Otherwise why() says why
  // not. A folder, a FIFO, a socket or a device at the name is refused
  // before anything opens it (refused() is then true), and so is a name that
  // leads out of the game tree.
  int open(const char* name);
  // Why the last open failed, in a few words: "not found", "it cannot be
  // read" (too large, or unreadable), "it is a FIFO, not a file", "it is a
  // link to a file that is not there", ...
  const char* why() const { return why_; }
  bool refused() const { return refused_; }
  void close();
  int size();
  void seek(int offset);
  int tell();
  // The next line without its line end; "" at the end of the file.
  const char* read_line();
  // The first word of the next line (at most 254 characters).
  const char* read_first_word();
  int has_more();
  // The open pack file, for procedures that read it themselves.
  qbx_file* raw() { return file_; }

 private:
  qbx_file* file_ = nullptr;
  char word_[255] = {};
  const char* why_ = "";
  bool refused_ = false;
};

// Opens a list the game can do without: one that cannot be read is told
// with its cause (missing, or what stands at its name), and an empty one is
// told as empty.
bool open_list(game_packfile& list, const char* name);

// Tells that the open file holds nothing, naming it.
void warn_if_empty(game_packfile& file, const char* name);
void warn_empty(const char* name);
