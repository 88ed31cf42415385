#pragma once
// script_file: a script or race file read line by line as it runs. A file on
// disk is read a block at a time, never held whole, and every byte read is
// counted in the running command's work (game/console/command_budget.h),
// which bounds what over-long lines hold beyond their limit: a file of
// gigabytes costs no more memory than a block. An entry of a pack comes
// whole from the pack library, as packs give it (up to 64 MiB), and its
// lines are counted as they are read.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "game/shared/packfile.h"

class script_file {
 public:
  script_file() = default;
  ~script_file() { close(); }
  script_file(const script_file&) = delete;
  script_file& operator=(const script_file&) = delete;

  // True when the file is there, on disk or in a pack. Otherwise why() says
  // why not, as game_packfile says it.
  bool open(const char* name);
  const char* why() const { return why_; }
  void close();
  // True while lines are left and the command's budget takes their bytes.
  bool has_more();
  // The next line without its end (CR, LF or CR LF), and the first without
  // the UTF-8 byte-order mark an editor may put before it; "" at the end. A
  // line of more than LINE_CHARS_MAX characters is cut there, with an error
  // line naming the file and the line, and the rest of it passed over.
  const char* read_line();
  // True when the whole file has been read: nothing is left, and the budget
  // did not stop the reading on the way.
  bool at_end();
  // True when the open file holds nothing at all.
  bool empty();

  static constexpr size_t LINE_CHARS_MAX = 4095;
  static constexpr size_t BLOCK_BYTES = 64 * 1024;

 private:
  bool fill();  // reads the next block; false at the end or when the budget is spent

  std::string name_;
  FILE* disk_ = nullptr;
  game_packfile pack_;
  const char* why_ = "";
  bool spent_ = false;
  std::vector<char> block_;  // a block of a disk file, as read
  size_t at_ = 0, end_ = 0;
  size_t lines_read_ = 0;
  bool feed_may_follow_ = false;  // the last line ended with the block's last byte, a CR
  char line_[LINE_CHARS_MAX + 1] = {};
};
