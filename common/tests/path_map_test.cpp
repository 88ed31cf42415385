#include "common/path_map.h"
#include "common/file_write.h"
#include "common/tests/temp_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace fs = std::filesystem;

namespace {

// A small game tree with mixed-case names, entered as the working directory.
class PathMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_pathmap");
    root_ = tree_.root();
    fs::create_directories(root_ / "Textures" / "Cars");
    fs::create_directories(root_ / "base");
    std::ofstream(root_ / "Textures" / "Cars" / "Red.TGA") << "red";
    std::ofstream(root_ / "base" / "config.cfg") << "cfg";
  }
  void TearDown() override {
    tree_.leave();
  }
  temp_tree tree_;
  fs::path root_;
};

TEST_F(PathMapTest, FindsFilesWhateverTheCaseAndSeparator) {
  struct Case { const char* game; const char* disk; } cases[] = {
      {"textures\\cars\\red.tga", "Textures/Cars/Red.TGA"},
      {"TEXTURES\\CARS\\RED.TGA", "Textures/Cars/Red.TGA"},
      {"Textures/Cars/Red.TGA", "Textures/Cars/Red.TGA"},
      {".\\textures\\\\cars\\red.tga", "Textures/Cars/Red.TGA"},
      {"BASE\\Config.CFG", "base/config.cfg"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(map_path(c.game, out)) << c.game;
    EXPECT_EQ(out, c.disk) << c.game;
    FILE* f = mox_fopen(c.game, "rb");
    ASSERT_NE(f, nullptr) << c.game;
    std::fclose(f);
  }
}

TEST_F(PathMapTest, NewFileKeepsItsNameInTheExistingFolder) {
  std::string out;
  ASSERT_TRUE(map_path("BASE\\Cache.tmp", out, true));
  EXPECT_EQ(out, "base/Cache.tmp");
  ASSERT_TRUE(map_path("base\\CONFIG.CFG", out, true));
  EXPECT_EQ(out, "base/config.cfg");
}

TEST_F(PathMapTest, MissingFileMapsButDoesNotOpen) {
  std::string out;
  ASSERT_TRUE(map_path("textures\\none.tga", out));
  EXPECT_EQ(out, "Textures/none.tga");
  EXPECT_EQ(mox_fopen("textures\\none.tga", "rb"), nullptr);
}

// Only a regular file opens. A folder, a FIFO, a socket or a device (here a
// link to one) is refused with its kind before anything opens it: opening a
// FIFO nobody writes would wait for ever.
TEST_F(PathMapTest, OnlyRegularFilesOpen) {
  fs::create_symlink("/dev/null", root_ / "base" / "Device.wav");
  ASSERT_EQ(::mkfifo((root_ / "base" / "Fifo.cfg").c_str(), 0644), 0);
  fs::create_symlink("gone.tga", root_ / "base" / "Dangling.tga");
  fs::create_symlink("loop_b.tga", root_ / "base" / "loop_a.tga");
  fs::create_symlink("loop_a.tga", root_ / "base" / "loop_b.tga");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "base/Sock.dat");
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* game;
    const char* why;  // null: it opens
    const char* refusal;
  } cases[] = {{"textures\\cars\\red.tga", nullptr, nullptr},
               {"textures\\cars", "it is a folder, not a file", "it is a folder, not a file"},
               {"base\\fifo.cfg", "it is a FIFO, not a file", "it is a FIFO, not a file"},
               {"base\\sock.dat", "it is a socket, not a file", "it is a socket, not a file"},
               {"base\\device.wav", "it is a device, not a file", "it is a device, not a file"},
               {"base\\none.wav", "no such file", nullptr},
               {"base\\dangling.tga", "it is a link to a file that is not there", nullptr},
               {"base\\loop_a.tga", "it is a link that leads round in a loop", nullptr},
               {"..\\x.wav", "the path leaves the game folder or is too long",
                "the path leaves the game folder or is too long"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    const char* why = "unset";
    // On a thread, so that an open that waits fails the test instead of
    // holding it; a writer opened at the FIFO's other end lets it go.
    auto opening = std::async(std::launch::async, [&] { return mox_fopen(c.game, "rb", &why); });
    if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the open waits";
      ::close(::open("base/Fifo.cfg", O_WRONLY | O_NONBLOCK));
    }
    FILE* f = opening.get();
    EXPECT_EQ(f != nullptr, c.why == nullptr);
    if (f) std::fclose(f);
    if (c.why) {
      EXPECT_STREQ(why, c.why);
    }
    FILE* regular = mox_fopen_regular(c.game);
    EXPECT_EQ(regular != nullptr, c.why == nullptr);
    if (regular) std::fclose(regular);
    const char* open_refusal = file_open_refusal(c.game);
    EXPECT_STREQ(open_refusal ? open_refusal : "", c.why ? c.why : "");
    const char* refusal = game_file_refusal(c.game);
    EXPECT_STREQ(refusal ? refusal : "", c.refusal ? c.refusal : "");
  }
  ::close(listener);
}

TEST_F(PathMapTest, RefusesPathsLeavingTheGameTree) {
  for (const char* bad : {"..\\secret", "textures\\..\\..\\x", "/etc/passwd", "\\windows\\x",
                          "C:\\autoexec.bat", "c:x", "", "\\\\server\\share"}) {
    std::string out = "stale";
    EXPECT_FALSE(map_path(bad, out)) << bad;
    EXPECT_TRUE(out.empty()) << bad;
    EXPECT_EQ(mox_fopen(bad, "rb"), nullptr) << bad;
  }
}

TEST_F(PathMapTest, BoundedFormNeverOverrunsItsBuffer) {
  char small[8] = "xxxxxxx";
  EXPECT_EQ(map_path_to("textures\\cars\\red.tga", small, sizeof small, 0), 0);
  EXPECT_EQ(small[0], '\0');
  char big[64];
  EXPECT_EQ(map_path_to("textures\\cars\\red.tga", big, sizeof big, 0), 1);
  EXPECT_STREQ(big, "Textures/Cars/Red.TGA");
}

TEST_F(PathMapTest, ExplicitRootIsSearchedInstead) {
  std::string out;
  ASSERT_TRUE(map_path("CARS\\red.tga", out, false, (root_ / "Textures").c_str()));
  EXPECT_EQ(out, (root_ / "Textures" / "Cars" / "Red.TGA").string());
}

}  // namespace

namespace {

TEST_F(PathMapTest, OverlongPathsAreRefusedAndDotsInNamesAreNot) {
  std::string out;
  const std::string deep(5000, 'a');
  EXPECT_FALSE(map_path(deep.c_str(), out));
  EXPECT_TRUE(out.empty());
  std::string many;
  for (int i = 0; i < 1100; ++i) many += "dir\\";
  EXPECT_FALSE(map_path((many + "x").c_str(), out));
  // Only a whole ".." component leaves the tree.
  ASSERT_TRUE(map_path("base\\...cfg", out));
  EXPECT_EQ(out, "base/...cfg");
  ASSERT_TRUE(map_path("base\\a..b", out));
  EXPECT_EQ(out, "base/a..b");
}

}  // namespace

namespace {

// Sets a folder's modification time `seconds` into the past, as for a tree
// made a while before the game looks at it.
void age(const fs::path& folder, int seconds = 60) {
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[0].tv_sec -= seconds;
  times[1].tv_sec -= seconds;
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

bool opens(const char* game_path) {
  FILE* f = mox_fopen(game_path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Each folder is read once however many names are looked up in it, found or
// not, in any spelling; a name that is not there opens nothing.
TEST_F(PathMapTest, EachFolderIsReadOnceForEveryLookupInIt) {
  for (const char* f : {".", "Textures", "Textures/Cars", "base"}) age(root_ / f);
  const path_map_counts before = path_map_count();
  const struct {
    const char* game;
    bool there;
  } cases[] = {{"textures\\cars\\red.tga", true},  {"TEXTURES\\Cars\\RED.tga", true},
               {"textures\\cars\\blue.tga", false}, {"textures\\trucks\\red.tga", false},
               {"base\\config.cfg", true},          {"base\\none.cfg", false},
               {"none\\none\\none.cfg", false}};
  for (int round = 0; round < 3; ++round)
    for (const auto& c : cases) {
      SCOPED_TRACE(c.game);
      EXPECT_EQ(opens(c.game), c.there);
      EXPECT_EQ(game_file_readable(c.game), c.there);
      const char* why = file_open_refusal(c.game);
      EXPECT_STREQ(why ? why : "", c.there ? "" : "no such file");
    }
  const path_map_counts after = path_map_count();
  EXPECT_EQ(after.folder_reads - before.folder_reads, 4u);  // ".", textures, cars, base
  // Only what is there is opened: three found names, read twice a round
  // (mox_fopen and file_open_refusal).
  EXPECT_EQ(after.file_opens - before.file_opens, 3u * 3u * 2u);
}

// What is kept stays true when the tree changes under the game: names added,
// removed and replaced by another process are seen at once, in a folder read
// long after its last change and in one read while it was still changing; a
// folder replaced by another of the same name and a different working
// folder are seen too.
TEST_F(PathMapTest, KeptListingsFollowTheTree) {
  age(root_);
  age(root_ / "base");
  ASSERT_FALSE(opens("base\\later.cfg"));
  std::ofstream(root_ / "base" / "Later.cfg") << "later";
  EXPECT_TRUE(opens("base\\later.cfg"));
  fs::remove(root_ / "base" / "config.cfg");
  EXPECT_FALSE(opens("base\\config.cfg"));
  std::ofstream(root_ / "base" / "CONFIG.CFG") << "again";
  std::string out;
  ASSERT_TRUE(map_path("base\\config.cfg", out));
  EXPECT_EQ(out, "base/CONFIG.CFG");
  // A file that became a FIFO is refused unopened, as it always was.
  EXPECT_TRUE(opens("base\\config.cfg"));
  fs::remove(root_ / "base" / "CONFIG.CFG");
  ASSERT_EQ(::mkfifo((root_ / "base" / "CONFIG.CFG").c_str(), 0644), 0);
  const char* why = nullptr;
  EXPECT_EQ(mox_fopen("base\\config.cfg", "rb", &why), nullptr);
  EXPECT_STREQ(why, "it is a FIFO, not a file");

  // Changes that follow each other at once, within the file system's tick.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "quick" + std::to_string(i) + ".cfg";
    EXPECT_FALSE(opens(("base\\" + name).c_str())) << name;
    std::ofstream(root_ / "base" / name) << i;
    EXPECT_TRUE(opens(("base\\" + name).c_str())) << name;
  }

  // The folder replaced by another of the same name.
  fs::remove_all(root_ / "Textures");
  fs::create_directories(root_ / "textures" / "cars");
  std::ofstream(root_ / "textures" / "cars" / "blue.tga") << "blue";
  EXPECT_FALSE(opens("textures\\cars\\red.tga"));
  EXPECT_TRUE(opens("textures\\cars\\blue.tga"));

  // Another tree, entered as the working folder, with the same names.
  temp_tree other;
  other.enter("mox_pathmap_other");
  fs::create_directories(other.root() / "base");
  std::ofstream(other.root() / "base" / "other.cfg") << "other";
  EXPECT_FALSE(opens("base\\later.cfg"));
  EXPECT_TRUE(opens("base\\other.cfg"));
}

// The game's own writes are seen by the next lookup, in the same tick of the
// clock: the writer drops what is kept of the folder it changes.
TEST_F(PathMapTest, TheGamesOwnWritesAreSeenAtOnce) {
  for (int i = 0; i < 20; ++i) {
    const std::string name = "base\\saved" + std::to_string(i) + ".cfg";
    EXPECT_FALSE(opens(name.c_str()));
    std::string why;
    ASSERT_TRUE(file_write_all(name.c_str(), "saved", &why)) << why;
    EXPECT_TRUE(opens(name.c_str())) << name;
  }
}

}  // namespace
