#include <sys/stat.h>

#include <functional>
#include <string>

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
