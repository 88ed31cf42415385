/*
 * Wraps the pack procedures that start-up binds in packfile into a reader that owns one open file
 * at a time, closing it on reopen and on destruction. A failed open leaves a short cause in why_,
 * and the list helpers print that cause as a console warning, so a missing optional list stops
 * nothing.
 */
#include "game/shared/packfile.h"

#include <cstdio>
#include <cstring>

#include "common/parse_line.h"
#include "common/path_map.h"
#include "common/text_utils.h"
#include "game/shared/console_log.h"

packfile_procs packfile;

int game_packfile::open(const char* name) {
  close();
  // Reset before each attempt, so why() and refused() describe only this open; "not found" stands
  // when the procedures are unbound or the name is null.
  why_ = "not found";
  refused_ = false;
  if (!packfile.fopen || !name) return 0;
  if (const char* refusal = game_file_refusal(name)) {
    why_ = refusal;
    refused_ = true;
    return 0;
  }
  file_ = packfile.fopen(name);
  // A handle that came back but is not open, or holds no data, is released, so file_ is non-null
  // only for a readable file.
  if (file_ && (file_->state != qbx_state_open || !file_->data)) close();
  if (!file_) {
    // Found in no pack either: what the disk says of the name ("no such file",
    // a link that leads nowhere or round in a loop).
    const char* disk = file_open_refusal(name);
    why_ = !disk ? "it cannot be read" : std::strcmp(disk, "no such file") == 0 ? "not found" : disk;
  }
  return file_ ? 1 : 0;
}

void game_packfile::close() {
  if (file_ && packfile.fclose) packfile.fclose(file_);
  file_ = nullptr;
}

int game_packfile::size() { return file_ ? packfile.fsize(file_) : 0; }

void game_packfile::seek(int offset) {
  if (file_) packfile.fseek(file_, offset, SEEK_SET);
}

int game_packfile::tell() { return file_ ? packfile.ftell(file_) : 0; }

const char* game_packfile::read_line() {
  if (!file_) return "";
  const char* line = packfile.freadln(file_);
  return line ? line : "";
}

const char* game_packfile::read_first_word() {
  const parsed_line words = parse_line(read_line());
  str_copy_pad(words.name, word_, sizeof word_);
  return word_;
}

int game_packfile::has_more() { return file_ && tell() < size(); }

bool open_list(game_packfile& list, const char* name) {
  if (!list.open(name)) {
    con_printf("^3Warning! %s is not read: %s.", name, list.why());
    return false;
  }
  warn_if_empty(list, name);
  return true;
}

void warn_if_empty(game_packfile& file, const char* name) {
  if (file.size() == 0) warn_empty(name);
}

void warn_empty(const char* name) { con_printf("^3Warning! %s is empty: there is nothing in it to read.", name); }
