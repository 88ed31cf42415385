#pragma once
// Test fixtures for the pack library: a game tree in a temporary folder,
// packs made with `rar` (RAR5) or with a small stored-only RAR4 writer, the
// twenty procedures bound by name, and the library's output captured.
// Header-only so that the core's single-file tests can use it too.
#include <gtest/gtest.h>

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

namespace pack_fixture {

namespace fs = std::filesystem;

// One pack entry: a game path ("textures\car.tga") and its bytes.
using entry = std::pair<std::string, std::string>;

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

inline uint32_t crc32(const std::string& bytes, uint32_t crc = 0) {
  crc = ~crc;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// A RAR4 block: header CRC (low half of the CRC32 of the rest), then the rest.
inline std::string rar4_block(const std::string& body) {
  std::string block;
  put16(block, crc32(body) & 0xFFFF);
  return block + body;
}

// Makes a RAR4 pack whose entries are stored uncompressed, names kept as
// given (with '\', as old packs have them).
inline std::string rar4_bytes(const std::vector<entry>& entries) {
  std::string out("Rar!\x1a\x07\x00", 7);
  std::string main;
  main += '\x73';
  put16(main, 0);   // flags
  put16(main, 13);  // header size
  put16(main, 0);
  put32(main, 0);
  out += rar4_block(main);
  for (const auto& [name, bytes] : entries) {
    std::string file;
    file += '\x74';
    put16(file, 0x8000);  // data follows the header
    put16(file, static_cast<uint32_t>(32 + name.size()));
    put32(file, static_cast<uint32_t>(bytes.size()));  // packed size
    put32(file, static_cast<uint32_t>(bytes.size()));  // unpacked size
    file += '\x02';                                     // made on Windows
    put32(file, crc32(bytes));
    put32(file, 0x5A210000u);  // a DOS time in 2025
    file += '\x14';            // version 2.0 to unpack
    file += '\x30';            // stored
    put16(file, static_cast<uint32_t>(name.size()));
    put32(file, 0x20);  // archive attribute
    file += name;
    out += rar4_block(file) + bytes;
  }
  std::string end;
  end += '\x7b';
  put16(end, 0x4000);
  put16(end, 7);
  return out + rar4_block(end);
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

// The twenty procedures, bound through the library's own lookup.
struct qbx_api {
  qbx_setTemp_proc setTemp = bind<qbx_setTemp_proc>("qbx_setTemp");
  qbx_setConsoleadd_proc setConsoleadd = bind<qbx_setConsoleadd_proc>("qbx_setConsoleadd");
  qbx_init_proc init = bind<qbx_init_proc>("qbx_init");
  qbx_clearlist_proc clearlist = bind<qbx_clearlist_proc>("qbx_clearlist");
  qbx_getfiles_proc getfiles = bind<qbx_getfiles_proc>("qbx_getfiles");
  qbx_listfiles_proc listfiles = bind<qbx_listfiles_proc>("qbx_listfiles");
  qbx_existsfile_proc existsfile = bind<qbx_existsfile_proc>("qbx_existsfile");
  qbx_extractfile_proc extractfile = bind<qbx_extractfile_proc>("qbx_extractfile");
  qbx_getfilename_proc getfilename = bind<qbx_getfilename_proc>("qbx_getfilename");
  qbx_getfilesize_proc getfilesize = bind<qbx_getfilesize_proc>("qbx_getfilesize");
  qbx_setpass_proc setpass = bind<qbx_setpass_proc>("qbx_setpass");
  qbx_listingfiles_proc listingfiles = bind<qbx_listingfiles_proc>("qbx_listingfiles");
  qbx_fopen_proc fopen = bind<qbx_fopen_proc>("qbx_fopen");
  qbx_fclose_proc fclose = bind<qbx_fclose_proc>("qbx_fclose");
  qbx_fseek_proc fseek = bind<qbx_fseek_proc>("qbx_fseek");
  qbx_ftell_proc ftell = bind<qbx_ftell_proc>("qbx_ftell");
  qbx_fsize_proc fsize = bind<qbx_fsize_proc>("qbx_fsize");
  qbx_freadch_proc freadch = bind<qbx_freadch_proc>("qbx_freadch");
  qbx_freadln_proc freadln = bind<qbx_freadln_proc>("qbx_freadln");
  qbx_dirfiles_proc dirfiles = bind<qbx_dirfiles_proc>("qbx_dirfiles");

  template <typename P>
  static P bind(const char* name) {
    return reinterpret_cast<P>(qbx_getProcAddress(name));
  }
};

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
