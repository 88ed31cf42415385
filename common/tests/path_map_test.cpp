#include "common/path_map.h"
#include "common/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A folder never opens as a file; where only a regular file will do, a link
// to a device does not either.
TEST_F(PathMapTest, FoldersAndDevicesAreNoFiles) {
  fs::create_symlink("/dev/null", root_ / "base" / "Device.wav");
  const struct {
    const char* game;
    bool opens, opens_regular;
  } cases[] = {{"textures\\cars\\red.tga", true, true},
               {"textures\\cars", false, false},
               {"base\\device.wav", true, false},
               {"base\\none.wav", false, false}};
  for (const auto& c : cases) {
    FILE* any = mox_fopen(c.game, "rb");
    FILE* regular = mox_fopen_regular(c.game);
    EXPECT_EQ(any != nullptr, c.opens) << c.game;
    EXPECT_EQ(regular != nullptr, c.opens_regular) << c.game;
    for (FILE* f : {any, regular})
      if (f) std::fclose(f);
  }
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
