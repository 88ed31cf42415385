#include "common/path_map.h"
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
