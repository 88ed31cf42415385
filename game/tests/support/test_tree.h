#pragma once
// A temporary game tree for a test: made, entered, and left behind on exit.
// The game's text files are read from disk through a small stand-in for the
// pack library's reader.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/path_map.h"
#include "common/text_lines.h"
#include "common/tests/temp_tree.h"
#include "console/console_exports.h"
#include "game/commands/commands.h"
#include "game/input/keys.h"
#include "game/settings/settings.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"
#include "game/shared/packfile.h"
#include "game/tests/support/game_defaults.h"
#include "game/world/loaded_race.h"

namespace test_tree {

inline qbx_file* open_file(const char* name) {
  FILE* f = mox_fopen(name, "rb");
  if (!f) return nullptr;
  std::string data;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  fclose(f);
  auto* q = new qbx_file{qbx_state_open, static_cast<unsigned char*>(malloc(data.size() + 1)), 0,
                         static_cast<int>(data.size())};
  memcpy(q->data, data.data(), data.size());
  return q;
}
inline void close_file(qbx_file* q) {
  free(q->data);
  delete q;
}
inline void seek_file(qbx_file* q, int offset, int) { q->pos = offset; }
inline int tell_file(qbx_file* q) { return q->pos; }
inline int size_file(qbx_file* q) { return q->size; }
inline char* read_line(qbx_file* q) {
  static char line[1024];
  line[0] = '\0';
  if (q->pos < 0 || q->pos >= q->size) return line;
  const auto* text = reinterpret_cast<const char*>(q->data);
  const text_line read = next_text_line(text, size_t(q->size), size_t(q->pos));
  const size_t n = read.length < sizeof line - 1 ? read.length : sizeof line - 1;
  memcpy(line, text + read.start, n);
  line[n] = '\0';
  q->pos = static_cast<int>(read.next());
  return line;
}

inline void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                          ? "."
                                          : std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace test_tree

// Enters a fresh folder, wires the console library with the game's commands
// and the stand-in reader, and starts the settings and keys from defaults.
class GameTree : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("kordax_test_" + current_test_name());
    std::filesystem::create_directories("base");
    packfile.fopen = test_tree::open_file;
    packfile.fclose = test_tree::close_file;
    packfile.fseek = test_tree::seek_file;
    packfile.ftell = test_tree::tell_file;
    packfile.fsize = test_tree::size_file;
    packfile.freadln = test_tree::read_line;
    game_defaults_reset();
    _console_setOutput(con_printf);
    _console_init();
    cmd_register_all(_console_addCmd);
    _console_setlists(&numeric_list, &strings_list);
    console_process = _console_process;
  }
  void TearDown() override {
    game_defaults_release();
    game_records_reset();  // nothing points into the test's objects
    console_process = nullptr;
    tree_.leave();
  }
  // The newest log line.
  static std::string last_log() { return con_log_line(LOG_LINES - 1); }

  temp_tree tree_;
};
