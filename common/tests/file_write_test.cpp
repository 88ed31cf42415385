#include "common/file_write.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <functional>
#include <string>

#include "common/tests/full_disk.h"
#include "common/tests/temp_tree.h"

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A game tree with base/, entered, and beside it a folder of files that are
// not the game's: links out of the tree point there.
class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_file_write");
    outside_ = tree_.root().string() + "_outside";
    fs::remove_all(outside_);
    fs::create_directories(outside_);
    fs::create_directories("base");
    std::ofstream(outside_ / "victim", std::ios::binary) << "not the game's";
    std::ofstream("base/config.cfg", std::ios::binary) << "old";
  }
  void TearDown() override {
    tree_.leave();
    fs::remove_all(outside_);
  }

  // Nothing of the writer's is left in the folder: no new file of its
  // ("<name>.<eight letters>.new") that did not take the target's place.
  static void expect_no_leftovers(const fs::path& folder) {
    static const std::regex fresh(R"(.*\.[a-z0-9]{8}\.new)");
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_FALSE(std::regex_match(entry.path().filename().string(), fresh)) << "left behind: " << entry.path();
  }

  temp_tree tree_;
  fs::path outside_;
};

TEST_F(FileWriteTest, WritesTheWholeFileUnderTheNameItAlreadyHas) {
  ASSERT_TRUE(file_write_all("BASE\\Config.CFG", "seta a 1\n"));
  EXPECT_EQ(read_all("base/config.cfg"), "seta a 1\n");
  EXPECT_FALSE(fs::exists("base/Config.CFG"));
  ASSERT_TRUE(file_write_all("base\\New.txt", ""));
  EXPECT_TRUE(fs::is_regular_file("base/New.txt"));
  EXPECT_EQ(fs::file_size("base/New.txt"), 0u);
  expect_no_leftovers("base");
}

// Links and names a player (or anything else) can put where the game writes.
// Whatever they point at stays as it was; the game's file is a plain file.
TEST_F(FileWriteTest, LinksNeverCarryAWriteOutOfTheTree) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& outside)> craft;
    const char* game_path;
    bool written;      // the write goes ahead (in the tree)
    const char* disk;  // where the bytes land when it does
  };
  const Case cases[] = {
      {"the file itself a link out", [](const fs::path& o) { fs::create_symlink(o / "victim", "console.log"); },
       "console.log", true, "console.log"},
      {"the file a link to a missing file out",
       [](const fs::path& o) { fs::create_symlink(o / "missing", "console.log"); }, "console.log", true,
       "console.log"},
      {"the file a hard link to a file out",
       [](const fs::path& o) {
         fs::remove("base/config.cfg");
         fs::create_hard_link(o / "victim", "base/config.cfg");
       },
       "base\\config.cfg", true, "base/config.cfg"},
      {"the old fixed temporary name a link out",
       [](const fs::path& o) { fs::create_symlink(o / "victim", "base/config.cfg.new"); }, "base\\config.cfg", true,
       "base/config.cfg"},
      {"the folder a link out", [](const fs::path& o) { fs::create_directory_symlink(o, "shots"); },
       "shots\\shot.tga", false, nullptr},
      {"a folder inside a link out",
       [](const fs::path& o) {
         fs::create_directories(o / "deep");
         fs::create_directory_symlink(o, "maps");
       },
       "maps\\deep\\x.txt", false, nullptr},
      {"the folder a link to a folder of the tree",
       [](const fs::path&) { fs::create_directory_symlink("base", "saves"); }, "saves\\x.txt", true, "base/x.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(tree_.root());
    fs::create_directories(tree_.root() / "base");
    fs::current_path(tree_.root());
    std::ofstream("base/config.cfg", std::ios::binary) << "old";
    std::ofstream(outside_ / "victim", std::ios::binary) << "not the game's";
    c.craft(outside_);

    std::string why;
    EXPECT_EQ(file_write_all(c.game_path, "the game's", &why), c.written) << why;
    EXPECT_EQ(read_all(outside_ / "victim"), "not the game's");
    EXPECT_FALSE(fs::exists(outside_ / "missing"));
    EXPECT_FALSE(fs::exists(outside_ / "shot.tga"));
    EXPECT_FALSE(fs::exists(outside_ / "deep" / "x.txt"));
    if (c.written) {
      EXPECT_FALSE(fs::is_symlink(c.disk));
      EXPECT_EQ(read_all(c.disk), "the game's");
      EXPECT_EQ(read_all("base/config.cfg"), std::string(c.disk) == "base/config.cfg" ? "the game's" : "old");
    } else {
      EXPECT_EQ(why, "its folder leads out of the game folder");
    }
    expect_no_leftovers(tree_.root());
    expect_no_leftovers("base");
    expect_no_leftovers(outside_);
  }
}

TEST_F(FileWriteTest, AFailedWriteLeavesTheOldFileWhole) {
  std::string why;
  bool written;
  {
    full_disk full(100);
    written = file_write_all("base\\config.cfg", std::string(5000, 'x'), &why);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(read_all("base/config.cfg"), "old");
  expect_no_leftovers("base");
}

TEST_F(FileWriteTest, RefusedOrUnfinishedWritesChangeNothing) {
  // A folder where the file should be, a folder that does not exist, a path
  // out of the tree.
  fs::create_directories("base/cache.tmp/inside");
  for (const char* path : {"base\\cache.tmp", "nothere\\x.txt", "..\\x.txt", "C:\\x.txt"}) {
    std::string why;
    EXPECT_FALSE(file_write_all(path, "x", &why)) << path;
    EXPECT_FALSE(why.empty()) << path;
  }
  EXPECT_FALSE(fs::exists(tree_.root().parent_path() / "x.txt"));
  {
    file_write dropped("base\\config.cfg");
    ASSERT_TRUE(dropped.is_open());
    EXPECT_TRUE(dropped.write("never committed"));
  }
  EXPECT_EQ(read_all("base/config.cfg"), "old");
  expect_no_leftovers("base");
}

// A link at the target's name whose file lies in the tree is written
// through, as the owner set it up; the link stays a link.
TEST_F(FileWriteTest, LinksToFilesOfTheTreeAreWrittenThrough) {
  fs::create_directories("saves");
  fs::create_symlink("../base/config.cfg", "saves/config.cfg");  // relative
  fs::create_symlink(fs::absolute("saves/config.cfg"), "chain.cfg");  // a link to that link
  fs::create_directory_symlink("base", "linked");
  fs::create_symlink("config.cfg", "base/through_folder.cfg");
  for (const char* path : {"saves\\config.cfg", "chain.cfg", "linked\\through_folder.cfg"}) {
    SCOPED_TRACE(path);
    std::string why;
    ASSERT_TRUE(file_write_all(path, path, &why)) << why;
    EXPECT_EQ(read_all("base/config.cfg"), path);
  }
  for (const char* link : {"saves/config.cfg", "chain.cfg", "base/through_folder.cfg"})
    EXPECT_TRUE(fs::is_symlink(link)) << link;
  expect_no_leftovers("base");
  expect_no_leftovers("saves");
}

// A file the game keeps to itself (the scratch file) is never written
// through a link: a link of any kind at its name is replaced by the new file,
// and whatever it led to, in the tree or out of it, stays as it was.
TEST_F(FileWriteTest, TheGamesOwnFileReplacesEveryLinkAtItsName) {
  fs::create_directories("races");
  std::ofstream("races/hillclimb.dat", std::ios::binary) << "race";
  fs::create_directories("base/folder");
  const struct {
    const char* what;
    std::function<void()> link;
  } cases[] = {
      {"a link to a file of the tree", [] { fs::create_symlink("config.cfg", "base/cache.tmp"); }},
      {"a link to another folder's file", [] { fs::create_symlink("../races/hillclimb.dat", "base/cache.tmp"); }},
      {"a link to a link", [] {
         fs::create_symlink("config.cfg", "base/via.cfg");
         fs::create_symlink("via.cfg", "base/cache.tmp");
       }},
      {"a hard link to a file of the tree", [] { fs::create_hard_link("base/config.cfg", "base/cache.tmp"); }},
      {"a link to nothing", [] { fs::create_symlink("gone.tmp", "base/cache.tmp"); }},
      {"a link in a loop", [] { fs::create_symlink("cache.tmp", "base/cache.tmp"); }},
      {"a link out of the tree", [this] { fs::create_symlink(outside_ / "victim", "base/cache.tmp"); }},
      {"a link to a folder", [] { fs::create_directory_symlink("folder", "base/cache.tmp"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("base/cache.tmp");
    fs::remove("base/via.cfg");
    c.link();
    std::string why;
    ASSERT_TRUE(file_write_own("base\\cache.tmp", "scratch", &why)) << why;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("base/cache.tmp")));
    EXPECT_EQ(read_all("base/cache.tmp"), "scratch");
    EXPECT_EQ(fs::status("base/cache.tmp").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_all("base/config.cfg"), "old");
    EXPECT_EQ(read_all("races/hillclimb.dat"), "race");
    EXPECT_EQ(read_all(outside_ / "victim"), "not the game's");
    EXPECT_TRUE(fs::is_directory(fs::symlink_status("base/folder")));
    EXPECT_TRUE(fs::is_empty("base/folder"));
  }
  expect_no_leftovers("base");
}

// Only a file is replaced: a FIFO, a socket, a device or a folder at the
// target's name is refused for what it is and stays.
TEST_F(FileWriteTest, WhatIsNoFileIsNotReplaced) {
  ASSERT_EQ(::mkfifo("base/fifo.cfg", 0644), 0);
  fs::create_symlink("/dev/null", "base/device.cfg");
  fs::create_symlink("fifo.cfg", "base/to_fifo.cfg");
  fs::create_directories("base/folder.cfg");
  const struct {
    const char* path;
    const char* why;
  } cases[] = {{"base\\fifo.cfg", "it is a FIFO, not a file"},
               {"base\\to_fifo.cfg", "it is a FIFO, not a file"},
               {"base\\folder.cfg", "it is a folder, not a file"}};
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(file_write_all(c.path, "x", &why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  EXPECT_TRUE(fs::is_fifo("base/fifo.cfg"));
  EXPECT_TRUE(fs::is_symlink("base/to_fifo.cfg"));
  EXPECT_TRUE(fs::is_directory("base/folder.cfg"));
  // A link out of the tree, to a device too, is replaced as any link out is.
  EXPECT_TRUE(file_write_all("base\\device.cfg", "x"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("base/device.cfg")));
  expect_no_leftovers("base");
}

// Runs `write` in a child process as the user nobody when the test runs as
// root, else as the user running it (never root): what the child returns is
// the result. Empty when the child could not become nobody.
std::string as_plain_user(const std::function<std::string()>& write) {
  constexpr uid_t kNobody = 65534;
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(1);
    const std::string result = write();
    ::_exit(::write(out[1], result.data(), result.size()) == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : std::string();
}

// The owner's permission bits: a file they made read-only is refused, as
// opening it for writing would be, and a rewritten file keeps its bits
// whatever the umask.
TEST_F(FileWriteTest, TheOwnersPermissionBitsHold) {
  std::ofstream("base/kept.cfg") << "old";
  fs::permissions("base/config.cfg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions("base/kept.cfg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (::getuid() == 0) {
    for (const char* path : {".", "base", "base/config.cfg", "base/kept.cfg"}) ASSERT_EQ(::chown(path, 65534, 65534), 0);
  }
  const std::string result = as_plain_user([] {
    ::umask(077);
    std::string frozen, kept;
    const bool wrote_frozen = file_write_all("base\\config.cfg", "new", &frozen);
    const bool wrote_kept = file_write_all("base\\kept.cfg", "new", &kept);
    return std::string(wrote_frozen ? "written" : frozen) + "|" + (wrote_kept ? "written" : kept);
  });
  if (result.empty()) GTEST_SKIP() << "cannot run as the user nobody, and the permission bits do not bind root";
  EXPECT_EQ(result, "Permission denied|written");
  EXPECT_EQ(read_all("base/config.cfg"), "old");
  EXPECT_EQ(read_all("base/kept.cfg"), "new");
  EXPECT_EQ(fs::status("base/kept.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::status("base/config.cfg").permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  expect_no_leftovers("base");
}

}  // namespace
