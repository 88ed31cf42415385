#pragma once
// Test fixtures for the pack library: a game tree in a temporary folder,
// packs made with `rar` (RAR5) or with a small stored-only RAR4 writer, the
// twenty procedures bound by name, and the library's output captured.
// Header-only so that the core's single-file tests can use it too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/tests/kept_lines.h"
#include "common/tests/temp_tree.h"
#include "packs/qbx_lib.h"
#include "packs/tests/qbx_api.h"
#include "packs/tests/rar4_writer.h"

namespace pack_fixture {

namespace fs = std::filesystem;

using ::qbx_api;
using rar4_writer::entry;
using rar4_writer::put16;
using rar4_writer::put32;
using rar4_writer::crc32;
using rar4_writer::rar4_block;
using rar4_writer::rar4_bytes;

// The game path as a relative path on this machine.
inline fs::path disk_path(const std::string& game_path) {
  std::string p = game_path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return fs::path(p);
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that do not compress well, the same for the same seed.
inline std::string noise(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// Makes a RAR5 pack with the installed `rar`. `options` such as "-pSECRET"
// or "-hpSECRET" lock it with a password. A missing `rar` fails the test.
inline void make_rar(const fs::path& pack, const std::vector<entry>& entries, const std::string& options = "") {
  ASSERT_EQ(std::system("command -v rar >/dev/null 2>&1"), 0)
      << "`rar` is needed to make test packs (Debian non-free package rar): run scripts/setup.sh";
  const fs::path stage = fs::absolute(pack).parent_path() / (pack.filename().string() + ".stage");
  fs::remove_all(stage);
  std::string files;
  for (const auto& [name, bytes] : entries) {
    write_file(stage / disk_path(name), bytes);
    files += " '" + disk_path(name).string() + "'";
  }
  fs::remove(pack);
  const std::string command = "cd '" + stage.string() + "' && rar a -idq -ma5 -m3 " + options + " '" +
                              fs::absolute(pack).string() + "'" + files + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  fs::remove_all(stage);
}

inline void make_rar4(const fs::path& pack, const std::vector<entry>& entries) {
  write_file(pack, rar4_bytes(entries));
}

// Every line the library printed, formatted.
inline std::vector<std::string>& output_lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline constexpr auto& capture_output = keep_line<output_lines>;

inline bool printed(const std::string& text) {
  for (const auto& line : output_lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The helper programs (qbx_unpack) this process started and has not yet
// reaped.
inline std::vector<pid_t> unpackers() {
  std::vector<pid_t> found;
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string pid, name, state;
    pid_t parent = 0;
    if (stat >> pid >> name >> state >> parent && parent == ::getpid() && name == "(qbx_unpack)" && state != "Z")
      found.push_back(std::stoi(pid));
  }
  return found;
}

// A fresh game tree entered as the working directory, with base\ in it and
// the library set up as the core sets it up (output captured, scratch file
// base\cache.tmp, no password).
class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_packs_" + current_test_name());
    fs::create_directories("base");
    output_lines().clear();
    qbx.setConsoleadd(capture_output);
    qbx.setTemp("base\\cache.tmp", "");
    qbx.setpass("");
    qbx.clearlist(&list);
    list.folder = "base\\";
    list.extension = "qbx";
  }
  void TearDown() override {
    tree_.leave();
    std::free(list.packs);
  }
  // Searches base\ for packs.
  void find_packs() {
    std::free(list.packs);
    qbx.clearlist(&list);
    list.folder = "base\\";
    list.extension = "qbx";
    qbx.init(&list);
  }
  // Opens a file and returns its bytes, or "<missing>".
  std::string read_whole(const char* name) {
    qbx_file* f = qbx.fopen(name, &list);
    std::string bytes = f->state == qbx_state_open
                            ? std::string(reinterpret_cast<char*>(f->data), static_cast<size_t>(f->size))
                            : std::string("<missing>");
    qbx.fclose(f);
    return bytes;
  }

  qbx_api qbx;
  qbx_packlist list{};
  temp_tree tree_;
};

}  // namespace pack_fixture
