#include "game/console/script_file.h"

#include <algorithm>
#include <cstring>

#include "common/path_map.h"
#include "game/console/command_budget.h"
#include "game/shared/console_log.h"

bool script_file::open(const char* name) {
  close();
  why_ = "not found";
  if (!name) return false;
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
}

bool script_file::fill() {
  if (!disk_ || spent_) return false;
  at_ = 0;
  end_ = std::fread(block_.data(), 1, block_.size(), disk_);
  if (end_ > 0 && !command_budget_bytes(end_)) {
    spent_ = true;
    end_ = 0;
  }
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
    return line;
  }
  size_t length = 0;
  bool cut = false;
  while (at_ < end_ || fill()) {
    const char* start = block_.data() + at_;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
    const size_t part = feed ? static_cast<size_t>(feed - start) : end_ - at_;
    const size_t kept = std::min(part, LINE_CHARS_MAX - length);
    std::memcpy(line_ + length, start, kept);
    length += kept;
    cut = cut || kept < part;
    at_ += part;
    // What a line holds beyond its limit is read and never run.
    if (kept < part && !command_budget_passed_over(part - kept)) spent_ = true;
    if (feed) {
      at_++;
      break;
    }
  }
  line_[length] = '\0';
  if (cut && !spent_) con_printf("ERROR: Line too long, cut at %zu characters.", LINE_CHARS_MAX);
  return line_;
}
