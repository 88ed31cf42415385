#include <climits>
#include <string>
#include <vector>

#include "packs/tests/pack_fixture.h"

namespace pack_fixture {
namespace {

using QbxFile = PackTest;

// Lines end at CR LF, LF or a CR alone, mixed in one file; the end is not
// part of the line.
const std::string mixed_text = "first line\r\nsecond\r\r\nthird\rfourth\n\nlast without newline";

std::vector<std::string> read_lines(qbx_api& qbx, qbx_file* f) {
  std::vector<std::string> lines;
  while (f->pos < f->size) lines.emplace_back(qbx.freadln(f));
  return lines;
}

TEST_F(QbxFile, ReadsTheSameLinesFromDiskRar5AndRar4) {
  write_file("text/disk.txt", mixed_text);
  make_rar("base/a.qbx", {{"text\\rar5.txt", mixed_text}});
  make_rar4("base/b.qbx", {{"text\\rar4.txt", mixed_text}});
  find_packs();
  const std::vector<std::string> expected = {"first line", "second", "", "third", "fourth", "", "last without newline"};
  for (const char* name : {"text\\disk.txt", "text\\rar5.txt", "TEXT\\RAR4.TXT"}) {
    qbx_file* f = qbx.fopen(name, &list);
    ASSERT_EQ(f->state, qbx_state_open) << name;
    EXPECT_EQ(f->size, static_cast<int>(mixed_text.size())) << name;
    EXPECT_EQ(f->pos, 0);
    EXPECT_EQ(read_lines(qbx, f), expected) << name;
    EXPECT_STREQ(qbx.freadln(f), "") << name;  // one more call: an empty line
    EXPECT_EQ(qbx.ftell(f), f->size);
    qbx.fclose(f);
  }
}

// A file an editor saved with the UTF-8 byte-order mark reads its first line
// without it, on disk and in a pack, again after a seek back to the start;
// the same bytes further on are text, and the bytes themselves stay there.
TEST_F(QbxFile, TheByteOrderMarkBeforeTheFirstLineIsNoTextOfIt) {
  const std::string marked = "\xEF\xBB\xBF" "first\r\n\xEF\xBB\xBFsecond\n";
  write_file("text/disk.txt", marked);
  make_rar("base/a.qbx", {{"text\\rar5.txt", marked}});
  find_packs();
  for (const char* name : {"text\\disk.txt", "text\\rar5.txt"}) {
    qbx_file* f = qbx.fopen(name, &list);
    ASSERT_EQ(f->state, qbx_state_open) << name;
    EXPECT_EQ(read_lines(qbx, f), (std::vector<std::string>{"first", "\xEF\xBB\xBFsecond"})) << name;
    qbx.fseek(f, 0, 0);
    EXPECT_STREQ(qbx.freadln(f), "first") << name;
    qbx.fseek(f, 0, 0);
    EXPECT_EQ(qbx.freadch(f), '\xEF') << name;
    qbx.fclose(f);
  }
}

TEST_F(QbxFile, SeekTellAndReadByByte) {
  write_file("data.bin", "0123456789");
  qbx_file* f = qbx.fopen("data.bin", &list);
  ASSERT_EQ(qbx.fsize(f), 10);
  struct Case { int offset, whence, start, pos; } cases[] = {
      {4, 0, 0, 4}, {3, 2, 0, 7}, {2, 1, 5, 7}, {-3, 1, 5, 2}, {0, 2, 1, 10},
      {20, 0, 0, 20}, {-5, 0, 3, -5}, {1, 7, 6, 6}, {INT_MAX, 1, 5, INT_MAX},
  };
  for (const auto& c : cases) {
    f->pos = c.start;
    qbx.fseek(f, c.offset, c.whence);
    EXPECT_EQ(qbx.ftell(f), c.pos) << c.offset << " " << c.whence;
  }
  qbx.fseek(f, 8, 0);
  EXPECT_EQ(qbx.freadch(f), '8');
  EXPECT_EQ(qbx.freadch(f), '9');
  EXPECT_EQ(qbx.freadch(f), 0);  // at the end: nothing, position kept
  EXPECT_EQ(qbx.ftell(f), 10);
  qbx.fseek(f, -1, 0);
  EXPECT_EQ(qbx.freadch(f), 0);
  EXPECT_STREQ(qbx.freadln(f), "");
  EXPECT_EQ(qbx.ftell(f), -1);
  qbx.fclose(f);
}

TEST_F(QbxFile, MissingFileIsAClosedRecordWithoutData) {
  make_rar("base/a.qbx", {{"text\\a.txt", "a"}});
  find_packs();
  qbx_file* f = qbx.fopen("text\\b.txt", &list);
  EXPECT_EQ(f->state, qbx_state_closed);
  EXPECT_EQ(f->data, nullptr);
  EXPECT_EQ(f->size, 0);
  EXPECT_EQ(qbx.freadch(f), 0);
  EXPECT_STREQ(qbx.freadln(f), "");
  qbx.fclose(f);
  // A folder is not a file.
  write_file("text/x/y.txt", "y");
  f = qbx.fopen("text\\x", &list);
  EXPECT_EQ(f->state, qbx_state_closed);
  qbx.fclose(f);
}

TEST_F(QbxFile, EmptyFileOpens) {
  write_file("empty.txt", "");
  make_rar("base/a.qbx", {{"text\\empty.txt", ""}});
  find_packs();
  for (const char* name : {"empty.txt", "text\\empty.txt"}) {
    qbx_file* f = qbx.fopen(name, &list);
    EXPECT_EQ(f->state, qbx_state_open) << name;
    EXPECT_EQ(f->size, 0) << name;
    EXPECT_STREQ(qbx.freadln(f), "");
    qbx.fclose(f);
  }
}

TEST_F(QbxFile, MultiMegabyteEntryArrivesWhole) {
  const std::string big = noise(6 * 1024 * 1024 + 123, 7);
  make_rar("base/a.qbx", {{"data\\big.bin", big}}, "-m1");
  make_rar4("base/b.qbx", {{"data\\big4.bin", big}});
  find_packs();
  EXPECT_TRUE(read_whole("data\\big.bin") == big);
  EXPECT_TRUE(read_whole("data\\big4.bin") == big);
}

TEST_F(QbxFile, LooseDiskFileShadowsThePackEntry) {
  make_rar("base/a.qbx", {{"cars\\red.kdx", "packed"}});
  write_file("Cars/Red.kdx", "loose");
  find_packs();
  EXPECT_EQ(read_whole("cars\\red.kdx"), "loose");
}

// The cut is told with the file and the line, counted whatever the lines end
// with, and counted again after a seek back.
TEST_F(QbxFile, OverLongLineIsCutAndTheNextLineReadsWhole) {
  const std::string long_line(5000, 'x');
  write_file("text/long.txt", "a\rb\r\n" + long_line + "\rnext\n" + long_line);
  qbx_file* f = qbx.fopen("text\\long.txt", &list);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_STREQ(qbx.freadln(f), "a");
    EXPECT_STREQ(qbx.freadln(f), "b");
    EXPECT_EQ(std::string(qbx.freadln(f)), std::string(4095, 'x'));
    EXPECT_TRUE(printed("ERROR: Line too long, cut at 4095 characters: line 3 of text\\long.txt."));
    EXPECT_STREQ(qbx.freadln(f), "next");
    EXPECT_EQ(std::string(qbx.freadln(f)), std::string(4095, 'x'));
    EXPECT_TRUE(printed("ERROR: Line too long, cut at 4095 characters: line 5 of text\\long.txt."));
    EXPECT_EQ(qbx.ftell(f), qbx.fsize(f));
    output_lines().clear();
    qbx.fseek(f, 0, 0);
  }
  qbx.fclose(f);
}

// Packs that cannot deliver an entry whole count as not holding it: an error
// line, then the next pack (or "not found"), never stale or partial data.
TEST_F(QbxFile, PasswordPacksReadOnlyWithTheRightPassword) {
  const std::string secret = "Kx7-pack-pass-17c";
  make_rar("base/a.qbx", {{"text\\locked.txt", "data locked"}}, "-p" + secret);
  make_rar("base/b.qbx", {{"text\\hidden.txt", "headers locked"}}, "-hp" + secret);
  make_rar("base/c.qbx", {{"text\\locked.txt", "fallback"}});

  qbx.setpass(secret.c_str());
  find_packs();
  EXPECT_EQ(list.packs[1].numEntries, 1);
  EXPECT_EQ(read_whole("text\\locked.txt"), "data locked");
  EXPECT_EQ(read_whole("text\\hidden.txt"), "headers locked");

  for (const char* wrong : {"wrong password", ""}) {
    output_lines().clear();
    qbx.setpass(wrong);
    EXPECT_EQ(read_whole("text\\locked.txt"), "fallback") << wrong;
    EXPECT_TRUE(printed("ERROR: Cannot read text\\locked.txt from base\\a.qbx")) << wrong;
    EXPECT_EQ(read_whole("text\\hidden.txt"), "<missing>") << wrong;
    EXPECT_TRUE(printed("base\\b.qbx")) << wrong;
  }
  for (const auto& line : output_lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(QbxFile, DamagedOrTruncatedPackGivesAnErrorNotData) {
  const std::string big = noise(400000, 3);
  make_rar("base/a.qbx", {{"data\\first.txt", "first"}, {"data\\big.bin", big}});
  std::string pack = read_file("base/a.qbx");
  make_rar("base/z.qbx", {{"data\\big.bin", "from z"}});

  std::string damaged = pack;
  for (size_t i = 0; i < 64; ++i) damaged[200000 + i] ^= 0x5A;
  write_file("base/a.qbx", damaged);
  find_packs();
  EXPECT_EQ(read_whole("data\\first.txt"), "first");
  EXPECT_EQ(read_whole("data\\big.bin"), "from z");
  EXPECT_TRUE(printed("ERROR: Cannot read data\\big.bin from base\\a.qbx"));

  write_file("base/a.qbx", pack.substr(0, 150000));
  output_lines().clear();
  EXPECT_EQ(read_whole("data\\big.bin"), "from z");
  EXPECT_TRUE(printed("ERROR: Cannot read data\\big.bin from base\\a.qbx"));
}

// The first entry's unpacked size in a pack from rar4_bytes, with its header
// checksum made right again.
std::string with_unpacked_size(std::string pack, uint32_t size) {
  const size_t header = 7 + 13;  // marker and main header
  std::string field;
  put32(field, size);
  pack.replace(header + 11, 4, field);
  const size_t header_size = static_cast<unsigned char>(pack[header + 5]) | static_cast<unsigned char>(pack[header + 6]) << 8;
  std::string crc;
  put16(crc, crc32(pack.substr(header + 2, header_size - 2)) & 0xFFFF);
  pack.replace(header, 2, crc);
  return pack;
}

TEST_F(QbxFile, Rar4EntriesThatDoNotMatchTheirHeadersAreRefused) {
  std::string tampered = rar4_bytes({{"text\\t.txt", "original"}});
  tampered.replace(tampered.find("original"), 8, "tampered");
  const std::string packs[] = {
      tampered,                                                              // checksum
      with_unpacked_size(rar4_bytes({{"text\\t.txt", "original"}}), 3),     // more data than promised
      with_unpacked_size(rar4_bytes({{"text\\t.txt", "original"}}), 0x5000000),  // beyond 64 MiB
  };
  for (const std::string& pack : packs) {
    output_lines().clear();
    write_file("base/a.qbx", pack);
    find_packs();
    EXPECT_EQ(read_whole("text\\t.txt"), "<missing>");
    EXPECT_TRUE(printed("ERROR: Cannot read text\\t.txt from base\\a.qbx"));
  }
}

}  // namespace
}  // namespace pack_fixture

namespace pack_fixture {
namespace {

// A disk file is read at its real length, past the 64 MiB a pack entry may
// claim, up to the disk cap.
TEST_F(QbxFile, DiskFilesLargerThanTheCapAreNotRead) {
  write_file("races/huge.dat", "");
  fs::resize_file("races/huge.dat", (uint64_t{256} << 20) + 1);  // sparse: takes no room
  write_file("races/long.dat", "");
  fs::resize_file("races/long.dat", 70'000'000);
  EXPECT_EQ(read_whole("races\\huge.dat"), "<missing>");
  EXPECT_TRUE(printed("ERROR: Cannot read races\\huge.dat: larger than the 256 MiB a game file may hold."));
  EXPECT_EQ(read_whole("races\\long.dat").size(), size_t{70'000'000});
}

}  // namespace
}  // namespace pack_fixture
