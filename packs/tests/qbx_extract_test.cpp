#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "packs/tests/pack_fixture.h"

namespace pack_fixture {
namespace {

using QbxExtract = PackTest;

unsigned mode_of(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST_F(QbxExtract, FileNameIsTheDiskFileOrTheScratchFileHoldingTheEntry) {
  write_file("textures/disk.tga", "disk");
  make_rar("base/a.qbx", {{"textures\\one.tga", "entry one"}, {"textures\\two.tga", "entry two"}});
  find_packs();

  const char* name = "textures\\disk.tga";
  EXPECT_EQ(qbx.getfilename(name, &list), name);
  EXPECT_STREQ(qbx.getfilename("textures\\one.tga", &list), "base\\cache.tmp");
  EXPECT_EQ(read_file("base/cache.tmp"), "entry one");
  EXPECT_STREQ(qbx.getfilename("TEXTURES\\TWO.TGA", &list), "base\\cache.tmp");
  EXPECT_EQ(read_file("base/cache.tmp"), "entry two");
  EXPECT_EQ(mode_of("base/cache.tmp"), 0600u);
}

TEST_F(QbxExtract, NameFoundNowhereDoesNotResolveToTheLastExtraction) {
  make_rar("base/a.qbx", {{"models\\car.ms3d", "car model"}});
  find_packs();
  EXPECT_STREQ(qbx.getfilename("models\\car.ms3d", &list), "base\\cache.tmp");

  const char* missing = "models\\boat.ms3d";
  EXPECT_EQ(qbx.getfilename(missing, &list), missing);
  EXPECT_EQ(std::fopen("models/boat.ms3d", "rb"), nullptr);
  EXPECT_EQ(read_file("base/cache.tmp"), "car model");  // untouched
  qbx.extractfile(missing, &list);
  EXPECT_EQ(read_file("base/cache.tmp"), "car model");
}

TEST_F(QbxExtract, FailedExtractionLeavesNoPartialData) {
  make_rar("base/a.qbx", {{"models\\car.ms3d", "car model"}});
  make_rar("base/b.qbx", {{"models\\locked.ms3d", noise(100000, 5)}}, "-pright");
  find_packs();
  ASSERT_STREQ(qbx.getfilename("models\\car.ms3d", &list), "base\\cache.tmp");
  qbx.setpass("wrong");
  const char* locked = "models\\locked.ms3d";
  EXPECT_EQ(qbx.getfilename(locked, &list), locked);
  EXPECT_TRUE(printed("ERROR: Cannot extract models\\locked.ms3d from base\\b.qbx"));
  EXPECT_EQ(read_file("base/cache.tmp"), "");
  qbx.setpass("right");
  EXPECT_STREQ(qbx.getfilename(locked, &list), "base\\cache.tmp");
  EXPECT_EQ(read_file("base/cache.tmp"), noise(100000, 5));
}

TEST_F(QbxExtract, ScratchFileStaysPrivateAndWritable) {
  // Entries stored from read-only and world-readable files.
  const fs::path stage = tree_.root() / "stage";
  write_file(stage / "ro.txt", "read only");
  write_file(stage / "rw.txt", "open to all");
  fs::permissions(stage / "ro.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(stage / "rw.txt", fs::perms::all);
  const std::string command = "cd '" + stage.string() + "' && rar a -idq -ma5 '" + (tree_.root() / "base/a.qbx").string() +
                              "' ro.txt rw.txt >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  write_file("base/cache.tmp", "left by someone");
  fs::permissions("base/cache.tmp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  find_packs();

  for (const char* name : {"ro.txt", "rw.txt", "ro.txt"}) {
    EXPECT_STREQ(qbx.getfilename(name, &list), "base\\cache.tmp") << name;
    EXPECT_EQ(mode_of("base/cache.tmp"), 0600u) << name;
  }
  EXPECT_EQ(read_file("base/cache.tmp"), "read only");
}

// Entries that unpack to more than 64 MiB are refused on their header, before
// any unpacking, on every path: into memory, into the scratch file, by size.
TEST_F(QbxExtract, EntriesLargerThanTheCapAreRefusedBeforeUnpacking) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* size;
  } cases[] = {
      {"a small pack claiming 1 GiB", [] { write_file("base/a.qbx", rar4_bytes({{"music\\bomb.wav", "tiny"}}, 1u << 30)); },
       "1073741824"},
      {"a claim past 4 GiB whose low half is small",
       [] { write_file("base/a.qbx", rar4_bytes({{"music\\bomb.wav", "tiny"}}, (uint64_t{1} << 32) + 4)); },
       "4294967300"},
      {"a compressed entry one byte over", [] { make_rar("base/a.qbx", {{"music\\bomb.wav", std::string((64u << 20) + 1, '\0')}}); },
       "67108865"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    write_file("base/cache.tmp", "left by the last extraction");
    find_packs();
    const std::string refusal =
        std::string("it unpacks to ") + c.size + " bytes, more than the 64 MiB a game file may hold.";

    output_lines().clear();
    const char* name = "music\\bomb.wav";
    EXPECT_EQ(qbx.getfilename(name, &list), name);
    EXPECT_TRUE(printed("ERROR: Cannot extract music\\bomb.wav from base\\a.qbx: " + refusal));
    EXPECT_EQ(read_file("base/cache.tmp"), "left by the last extraction");
    EXPECT_EQ(qbx.getfilesize(name, &list), -1);

    output_lines().clear();
    EXPECT_EQ(read_whole(name), "<missing>");
    EXPECT_TRUE(printed("ERROR: Cannot read music\\bomb.wav from base\\a.qbx: " + refusal));
  }
  // Exactly 64 MiB passes the cap (the data then fails its header).
  write_file("base/a.qbx", rar4_bytes({{"music\\bomb.wav", "tiny"}}, uint64_t{64} << 20));
  find_packs();
  output_lines().clear();
  EXPECT_EQ(read_whole("music\\bomb.wav"), "<missing>");
  EXPECT_FALSE(printed("a game file may hold"));
  EXPECT_TRUE(printed("ERROR: Cannot read music\\bomb.wav from base\\a.qbx"));
}

TEST_F(QbxExtract, TheScratchFileIsNeverALinkOutOfTheTree) {
  make_rar("base/a.qbx", {{"models\\car.ms3d", "car model"}});
  const fs::path outside = tree_.root().string() + "_outside";
  fs::create_directories(outside);
  write_file(outside / "victim", "not the game's");
  fs::create_symlink(outside / "victim", "base/cache.tmp");
  find_packs();
  EXPECT_STREQ(qbx.getfilename("models\\car.ms3d", &list), "base\\cache.tmp");
  EXPECT_FALSE(fs::is_symlink("base/cache.tmp"));
  EXPECT_EQ(read_file("base/cache.tmp"), "car model");
  EXPECT_EQ(read_file(outside / "victim"), "not the game's");
  // A scratch folder that leads out of the tree is refused.
  qbx.setTemp("out\\cache.tmp", "");
  fs::create_directory_symlink(outside, "out");
  output_lines().clear();
  EXPECT_EQ(qbx.getfilename("models\\car.ms3d", &list), std::string("models\\car.ms3d"));
  EXPECT_TRUE(printed("ERROR: Cannot write the scratch file out\\cache.tmp: its folder leads out of the game folder."));
  EXPECT_FALSE(fs::exists(outside / "cache.tmp"));
  fs::remove_all(outside);
}

// A locked pack whose damaged data makes UnRAR 6.2 read memory it never set
// and crash (found by the pack fuzz target). UnRAR runs in the helper
// program: the entry fails with a message and the game goes on. Run in a
// process of its own, which fills fresh memory with a pattern, as a
// long-running process's heap would be, and so does the helper it starts:
// the crash happens every time wherever UnRAR runs.
int crash_fails_that_entry_only(qbx_api& qbx, qbx_packlist& list) {
  setenv("MALLOC_PERTURB_", "65", 1);
  mallopt(M_PERTURB, 65);
  const std::string crashing(
      "\x52\x61\x72\x21\x1a\x07\x01\x00\xf3\xe1\x82\xeb\x0b\x01\x05\x07\x00\x06\x01\x01\x80\x80\x80\x00\xa1\x4a\x41\x02\x5d\x02\x03\x3c"
      "\xc0\x00\x04\xc1\x00\xa4\x83\x02\x45\x9c\x57\x7d\x80\x03\x01\x0e\x72\x61\x63\x65\x73\x2f\x64\x65\x6d\x6f\x2e\x64\x61\x74\x30\x01"
      "\x00\x9d\x0f\xca\x1b\x03\x75\x1f\xe2\x5a\x93\xf3\x71\x43\x7c\x4d\x9c\x12\xeb\x6c\xad\x1e\x54\x68\x6c\x8a\x2c\x7a\x8b\x2f\x8a\x6c"
      "\xc1\x07\x90\x66\x34\xa6\xe8\x5a\xfd\x98\xe1\x66\x54\xd9\xee\x0a\x03\x13\x6e\xf0\x20\x6b\xdb\x09\x3f\x2e\x7a\xbd\xd3\xf2\xb0\xd9"
      "\xb3\x14\xd4\x1e\x63\x75\xcf\xa5\x4a\xd9\x57\x66\xbc\x00\xde\x74\xfc\x9f\xc6\xe3\x23\x62\x4d\x2a\x83\xad\xf1\x57\x92\x14\x8e\x73"
      "\x39\xc0\x4e\x74\xac\x98\x60\x5f\x22\x14\xd4\x1e\x63\x75\xcf\xa5\x4a\xd9\x57\x66\xbc\x00\xde\x74\xfc\x9f\xc6\xe3\x23\x62\x4d\x2a"
      "\x83\xad\xf1\x57\x92\x14\x8e\x73\x39\xc0\x4e\x74\xac\x98\x60\x5f\x22\x08\x80\x25\xa0\x19\x3e\x82\x94\x99\x52\x9b\x06\xcf\x93\xd4"
      "\x37\x31\x98\x2f\x1d\x5e\x5f\x02\x03\x3c\x7e\x00\x04\x95\x00\xa4\x83\x02\x95\x48\x9c\x12\xeb\x65\xc4\xd0\x4e\xa8\xf7\x11\x3a\x13"
      "\x0c\x45\x0b\x3c\x67\x1b\x03\x66\x34\xa6\xe8\x5a\xfd\x98\xe1\x66\x54\xd9\xee\x0a\x03\x13\x6e\xf0\x20\x6b\x46\xbf\x48\x2e\xc0\xd9"
      "\x5c\xcf\xcc\x61\xc4\x49\x13\x51\x69\x00\x00\x00\x01\x3f\xde\x9e\x19\x93\xfc\x88\xe5\x84\xd3\xcc\xa9\x89\x99\x46\xd6\x5f\xab\x73"
      "\x74\xc8\x1d\x77\x56\x51\x03\x05\x04\x00",
      330);
  std::ofstream("base/a.qbx", std::ios::binary) << crashing;
  std::ofstream("base/cache.tmp", std::ios::binary) << "left by the last extraction";
  qbx.setpass("KdxEarlyCut-2.3.1");  // the password the pack was made with
  std::free(list.packs);
  qbx.clearlist(&list);
  list.folder = "base\\";
  list.extension = "qbx";
  qbx.init(&list);
  const char* name = "races\\demo.dat";
  qbx_file* f = qbx.fopen(name, &list);
  const bool read = f->state == qbx_state_open;
  qbx.fclose(f);
  const char* real = qbx.getfilename(name, &list);
  const std::string reason = ": damaged data stopped the unpacker.";
  if (read || real != name) return 1;
  if (!printed("ERROR: Cannot read races\\demo.dat from base\\a.qbx" + reason)) return 2;
  if (!printed("ERROR: Cannot extract races\\demo.dat from base\\a.qbx" + reason)) return 3;
  if (read_file("base/cache.tmp") != "") return 4;
  for (const auto& line : output_lines())
    if (line.find("KdxEarlyCut") != std::string::npos) return 5;
  // The next request starts a new helper.
  make_rar("base/a.qbx", {{"races\\demo.dat", "whole"}});
  qbx.init(&list);
  f = qbx.fopen(name, &list);
  const std::string bytes = f->state == qbx_state_open ? std::string(reinterpret_cast<char*>(f->data), f->size) : "";
  qbx.fclose(f);
  return bytes == "whole" ? 0 : 6;
}

TEST_F(QbxExtract, APackThatCrashesTheUnpackerFailsThatEntryOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(crash_fails_that_entry_only(qbx, list)), ::testing::ExitedWithCode(0), "");
}

// A helper that ended between two requests (the system killed it, say)
// neither ends the game with a broken pipe nor fails the next request.
TEST_F(QbxExtract, AnUnpackerThatEndedWhileIdleIsStartedAgain) {
  make_rar("base/a.qbx", {{"races\\demo.dat", "whole"}});
  find_packs();
  ASSERT_EQ(read_whole("races\\demo.dat"), "whole");
  const std::vector<pid_t> idle = unpackers();
  ASSERT_EQ(idle.size(), 1u);
  ASSERT_EQ(::kill(idle[0], SIGKILL), 0);
  output_lines().clear();
  for (int i = 0; i < 10000 && !unpackers().empty(); i++) ::usleep(1000);  // a guard of 10 s
  EXPECT_EQ(read_whole("races\\demo.dat"), "whole");
  EXPECT_EQ(qbx.getfilesize("races\\demo.dat", &list), 5);
  EXPECT_EQ(output_lines(), std::vector<std::string>{});
}

// In a solid pack, passing over an entry unpacks it, and UnRAR keeps a
// window of the dictionary's size: an entry or a dictionary larger than the
// cap ends a walk with a message instead of unpacking (or reserving)
// gigabytes.
TEST_F(QbxExtract, SolidPacksAreNotUnpackedBeyondTheCap) {
  make_rar("base/a.qbx", {{"music\\big.wav", std::string((64u << 20) + 1, '\0')}, {"races\\demo.dat", "small"}},
           "-s -m1");
  find_packs();
  const std::string passing = "an entry of this solid pack is too large to pass over.";
  EXPECT_TRUE(printed("ERROR: Pack base\\a.qbx is unreadable after 1 entries: " + passing));
  EXPECT_EQ(read_whole("races\\demo.dat"), "<missing>");
  EXPECT_TRUE(printed("ERROR: Cannot read races\\demo.dat from base\\a.qbx: " + passing));

  // A 3005-byte entry of a solid pack whose header asks for a 2 GiB
  // dictionary (found by the pack fuzz target).
  const std::string huge_dictionary(
      "\x52\x61\x73\x5c\x63\x61\x72\x2e\x74\x67\x61\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x00\x18\x52\x61\x72\x21"
      "\x1a\x07\x01\x00\x09\xef\xc8\x6f\x0b\x01\x05\x07\x04\x06\x01\x01\x80\x80\x80\x00\x99\x8b\x34\x31\x2a\x02\x03\x0b\xb2\x00\x04\xbd"
      "\x17\xa4\x83\x02\x3a\xb0\x6c\xe3\x80\xf3\x1d\x01\x0c\x67\x75\x69\x2f\x6c\x6f\x6e\x67\x2e\x74\x78\x74\x0a\x03\x13\xfd\xfb\x20\x6b"
      "\xe9\x2c\x30\x2d\xc5\xb0\x2f\x35\x44\x42\x3f\x75\x03\x3e\x63\x8c\x49\xce\xe4\xea\x0d\xfc\x27\x4f\xb4\x37\xbd\x0b\x69\x02\x5d\x11"
      "\x7f\xc0\x09\x01\x19\x46\x11\xe6\x2d\x8b\x72\xaa\xf7\xaa\xf8\xe3\x70\xc6\xb9\xa3\x51\xe0\x49\x0e\x00\x20\x00\x00\x00\x72\x61\x63"
      "\x65\x73\x5c\x64\x65\x02\x00\xbd\x0b\x03\x0b\x99\x00\x04",
      174);
  write_file("base/a.qbx", huge_dictionary);
  output_lines().clear();
  find_packs();
  EXPECT_EQ(read_whole("gui\\long.txt"), "<missing>");
  EXPECT_TRUE(printed("ERROR: Cannot read gui\\long.txt from base\\a.qbx: its solid pack's dictionary is larger "
                      "than a game file may be."));
}

TEST_F(QbxExtract, FileSizeFromDiskOrPack) {
  write_file("sounds/a.wav", std::string(1234, 'a'));
  make_rar("base/a.qbx", {{"sounds\\b.wav", std::string(777, 'b')}});
  make_rar4("base/b.qbx", {{"sounds\\c.wav", std::string(55, 'c')}});
  find_packs();
  struct Case { const char* name; int size; } cases[] = {
      {"sounds\\a.wav", 1234}, {"sounds\\b.wav", 777}, {"sounds\\C.WAV", 55}, {"sounds\\d.wav", -1}};
  for (const auto& c : cases) EXPECT_EQ(qbx.getfilesize(c.name, &list), c.size) << c.name;
}

}  // namespace
}  // namespace pack_fixture
