#include "game/console/script_file.h"

#include <algorithm>
#include <cstring>

#include "common/path_map.h"
#include "common/text_lines.h"
#include "game/console/command_budget.h"
#include "game/shared/console_log.h"

namespace {

// The byte-order mark an editor may write at the start of a UTF-8 file is no
// text of its first line.
const char* without_order_mark(const char* line) { return line + text_order_mark(line, std::strlen(line)); }

}  // namespace

bool script_file::open(const char* name) {
  close();
  why_ = "not found";
  if (!name) return false;
  name_ = name;
  if (const char* refusal = game_file_refusal(name)) {
    why_ = refusal;
    return false;
  }
  disk_ = mox_fopen_regular(name);
  if (disk_) {
    block_.resize(BLOCK_BYTES);
    return true;
  }
  // Not a file on disk: a pack's entry, or nothing.
  const bool opened = pack_.open(name) != 0;
  why_ = pack_.why();
  return opened;
}

void script_file::close() {
  if (disk_) std::fclose(disk_);
  disk_ = nullptr;
  pack_.close();
  spent_ = false;
  at_ = end_ = 0;
  lines_read_ = 0;
  feed_may_follow_ = false;
}

bool script_file::fill() {
  if (!disk_ || spent_) return false;
  at_ = 0;
  end_ = std::fread(block_.data(), 1, block_.size(), disk_);
  if (end_ > 0 && !command_budget_bytes(end_)) {
    spent_ = true;
    end_ = 0;
  }
  // The line feed of a CR LF pair split by the blocks' edge ends no line of
  // its own.
  if (feed_may_follow_ && end_ > 0 && block_[0] == '\n') at_ = 1;
  feed_may_follow_ = false;
  if (end_ > 0 && at_ == end_) return fill();  // the block held only that feed
  return end_ > 0;
}

bool script_file::has_more() {
  if (disk_) return at_ < end_ || fill();
  return pack_.has_more() != 0 && !spent_;
}

bool script_file::at_end() {
  if (!disk_) return !spent_ && !pack_.has_more();
  return at_ >= end_ && !fill() && !spent_;
}

bool script_file::empty() {
  if (!disk_) return pack_.size() == 0;
  const long at = std::ftell(disk_);
  if (std::fseek(disk_, 0, SEEK_END) != 0) return false;
  const bool nothing = std::ftell(disk_) == 0;
  std::fseek(disk_, at, SEEK_SET);
  return nothing;
}

const char* script_file::read_line() {
  line_[0] = '\0';
  if (!disk_) {
    if (!has_more()) return line_;
    const char* line = pack_.read_line();
    if (!command_budget_bytes(std::strlen(line) + 1)) spent_ = true;
    return lines_read_++ == 0 ? without_order_mark(line) : line;
  }
  size_t length = 0;
  bool cut = false;
  while (at_ < end_ || fill()) {
    const text_line part = next_text_line(block_.data(), end_, at_);
    const size_t kept = std::min(part.length, LINE_CHARS_MAX - length);
    std::memcpy(line_ + length, block_.data() + part.start, kept);
    length += kept;
    cut = cut || kept < part.length;
    at_ = part.next();
    // What a line holds beyond its limit is read and never run.
    if (kept < part.length && !command_budget_passed_over(part.length - kept)) spent_ = true;
    if (part.end_length > 0) {
      feed_may_follow_ = part.may_continue_end(block_.data(), end_);
      break;
    }
  }
  line_[length] = '\0';
  lines_read_++;
  if (cut && !spent_)
    con_printf("ERROR: Line too long, cut at %zu characters: line %zu of %s.", LINE_CHARS_MAX, lines_read_,
               name_.c_str());
  return lines_read_ == 1 ? without_order_mark(line_) : line_;
}
