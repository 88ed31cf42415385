/*
 * Tests the pack list that find_packs builds from base\*.qbx. clearlist resets a record, and packs
 * are kept in name order, so the first pack holding a name serves it. An empty list still works
 * with every lookup and listing call. listfiles, existsfile, dirfiles and listingfiles each answer
 * from loose disk files and from the packs in that list, and a broken pack stays in the list with
 * no entries.
 */
#include <string>
#include <vector>

#include "packs/tests/pack_fixture.h"

namespace pack_fixture {
namespace {

using QbxPackList = PackTest;

// Reads the listing's rec.count names, each held as a NUL-ended string at the start of its own
// qbx_listing_slot-byte slot in one block.
std::vector<std::string> listing_names(const file_listing& rec) {
  std::vector<std::string> names;
  for (int i = 0; i < rec.count; ++i) names.emplace_back(rec.names + size_t(i) * qbx_listing_slot);
  return names;
}

// The fields are preset to non-default values so the checks show that clearlist overwrites them
// and hands back the same record it was given.
TEST_F(QbxPackList, ClearlistEmptiesTheRecord) {
  qbx_packlist fresh;
  fresh.numPacks = 7;
  fresh.state = 3;
  EXPECT_EQ(qbx.clearlist(&fresh), &fresh);
  EXPECT_EQ(fresh.packs, nullptr);
  EXPECT_EQ(fresh.numPacks, 0);
  EXPECT_EQ(fresh.state, -2);
  EXPECT_STREQ(fresh.extension, "qbx");
  EXPECT_STREQ(fresh.folder, "");
}

// b.qbx is written before a.qbx, yet a comes first, so order follows names and not creation;
// "same.txt" must then come from a.
TEST_F(QbxPackList, FindsPacksInSortedOrderAndTheFirstHoldingAnEntryWins) {
  make_rar("base/b.qbx", {{"text\\same.txt", "from b"}, {"text\\only_b.txt", "b"}, {"text\\x.txt", "x"}});
  make_rar("base/a.qbx", {{"text\\same.txt", "from a"}, {"text\\only_a.txt", "a"}});
  find_packs();

  ASSERT_EQ(list.numPacks, 2);
  // After packs are found, state is -1; with none found it stays -2, the value clearlist sets.
  EXPECT_EQ(list.state, -1);
  EXPECT_STREQ(list.packs[0].path, "base\\a.qbx");
  EXPECT_STREQ(list.packs[1].path, "base\\b.qbx");
  EXPECT_EQ(list.packs[0].numEntries, 2);
  // getfiles with 1 and with -1 both count b's 3 entries; the total printed below is 2 + 3 = 5.
  EXPECT_EQ(qbx.getfiles(&list, 1), 3);
  EXPECT_EQ(qbx.getfiles(&list, -1), 3);
  EXPECT_TRUE(printed("^3QBX search path is 'base\\*.qbx'"));
  EXPECT_TRUE(printed("^3QBX packs found:"));
  EXPECT_TRUE(printed("  base\\a.qbx (2 files)"));
  EXPECT_TRUE(printed("^35 files in 2 qbx file(s)..."));

  EXPECT_EQ(read_whole("text\\same.txt"), "from a");
  EXPECT_EQ(read_whole("TEXT\\ONLY_B.TXT"), "b");
}

// With no pack, find_packs prints an error, yet every call still answers from disk, and existsfile
// takes a null list too.
TEST_F(QbxPackList, NoPacksFoundLeavesAnEmptyListThatEveryProcedureTakes) {
  write_file("text/disk.txt", "on disk");
  find_packs();
  EXPECT_TRUE(printed("ERROR: Invalid file handle. (base\\*.qbx)"));
  EXPECT_EQ(list.numPacks, 0);
  EXPECT_EQ(list.state, -2);

  EXPECT_EQ(qbx.getfiles(&list, -1), 0);
  EXPECT_EQ(qbx.getfiles(&list, 0), 0);
  qbx.listfiles(&list, -1);
  qbx.dirfiles(&list, "text\\");
  EXPECT_TRUE(printed("^3Found 0 file(s)"));
  EXPECT_EQ(qbx.existsfile("text\\disk.txt", &list), 1);
  EXPECT_EQ(qbx.existsfile("text\\none.txt", &list), 0);
  EXPECT_EQ(read_whole("text\\disk.txt"), "on disk");
  EXPECT_EQ(read_whole("text\\none.txt"), "<missing>");
  EXPECT_EQ(qbx.getfilesize("text\\none.txt", &list), -1);
  EXPECT_EQ(qbx.existsfile("text\\disk.txt", nullptr), 1);
}

TEST_F(QbxPackList, ListfilesCountsAgainAndFallsBackToTheFirstPack) {
  make_rar("base/a.qbx", {{"a1.txt", "1"}, {"a2.txt", "2"}});
  make_rar("base/b.qbx", {{"b1.txt", "1"}});
  find_packs();
  // By this table, -1 lists the last pack (b) and an index past the end (9) falls back to the
  // first pack (a); each call prints exactly two lines.
  struct Case { int index; const char* pack; const char* count; } cases[] = {
      {0, "^3base\\a.qbx contains:", "^32 file(s)"},
      {1, "^3base\\b.qbx contains:", "^31 file(s)"},
      {-1, "^3base\\b.qbx contains:", "^31 file(s)"},
      {9, "^3base\\a.qbx contains:", "^32 file(s)"},
  };
  for (const auto& c : cases) {
    output_lines().clear();
    qbx.listfiles(&list, c.index);
    ASSERT_EQ(output_lines().size(), 2u) << c.index;
    EXPECT_EQ(output_lines()[0], c.pack) << c.index;
    EXPECT_EQ(output_lines()[1], c.count) << c.index;
  }
}

TEST_F(QbxPackList, ExistsLooksOnDiskThenInEveryPack) {
  make_rar("base/a.qbx", {{"textures\\car.tga", "tga"}});
  make_rar4("base/b.qbx", {{"models\\Old.ms3d", "ms3d"}});
  write_file("cfg/loose.cfg", "x");
  find_packs();
  // Case and either separator still match, but a bare file name, a folder, or a name with extra
  // characters gives 0.
  struct Case { const char* name; int exists; } cases[] = {
      {"textures\\car.tga", 1}, {"TEXTURES\\CAR.TGA", 1}, {"textures/car.tga", 1},
      {"models\\old.ms3d", 1},  {"cfg\\loose.cfg", 1},   {"car.tga", 0},
      {"textures\\", 0},        {"cfg", 0},              {"textures\\car.tga.bak", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(qbx.existsfile(c.name, &list), c.exists) << c.name;
}

TEST_F(QbxPackList, DirfilesPrintsEntriesWithThePrefixAsGamePaths) {
  make_rar("base/a.qbx", {{"maps\\one.ms3d", "1"}, {"Maps\\two.ms3d", "2"}, {"text\\t.txt", "t"}});
  make_rar4("base/b.qbx", {{"maps\\three.ms3d", "3"}});
  find_packs();
  output_lines().clear();
  qbx.dirfiles(&list, "maps\\");
  // "Maps\two.ms3d" is left out, so the prefix is compared with its case; each hit is printed
  // after one space.
  const std::vector<std::string> expected = {"^3Listing files in dir \"maps\\\"", " maps\\one.ms3d",
                                             " maps\\three.ms3d", "^3Found 2 file(s)"};
  EXPECT_EQ(output_lines(), expected);
}

TEST_F(QbxPackList, ListingTakesDiskThenPacksAndStripsFolderAndExtension) {
  make_rar("base/a.qbx", {{"maps\\track1.ms3d", "1"}, {"oldmaps\\x.ms3d", "x"}, {"maps\\readme.txt", "r"},
                          {"maps\\sub\\deep.ms3d", "d"}});
  make_rar4("base/b.qbx", {{"maps\\track2.ms3d", "2"}});
  write_file("maps/disk.ms3d", "d");
  find_packs();
  // Disk names come before pack names, and packs come in list order, with folder and extension
  // stripped. readme.txt drops out by its extension, while the table keeps x from oldmaps and deep
  // from sub. Flags 0x0101 list nothing.
  struct Case { int flags; std::vector<std::string> names; } cases[] = {
      {qbx_list_disk, {"disk"}},
      {qbx_list_packs, {"track1", "x", "deep", "track2"}},
      {qbx_list_both, {"disk", "track1", "x", "deep", "track2"}},
      {0x0101, {}},
  };
  for (const auto& c : cases) {
    // count starts at -1 so the checks show listingfiles sets it; names is freed after each call.
    file_listing rec{nullptr, -1, "ms3d", "maps\\"};
    qbx.listingfiles(c.flags, &rec, &list);
    EXPECT_EQ(listing_names(rec), c.names) << std::hex << c.flags;
    EXPECT_EQ(rec.count, static_cast<int>(c.names.size()));
    std::free(rec.names);
  }
}

TEST_F(QbxPackList, ListingOfAFolderThatIsNowhere) {
  find_packs();
  output_lines().clear();
  file_listing rec{nullptr, -1, "ms3d", "nothing\\"};
  qbx.listingfiles(qbx_list_disk, &rec, &list);
  EXPECT_EQ(rec.count, 0);
  EXPECT_TRUE(printed("ERROR: Invalid file handle. (nothing\\*.ms3d)"));
  output_lines().clear();
  qbx.listingfiles(qbx_list_both, &rec, &list);
  EXPECT_EQ(rec.count, 0);
  EXPECT_FALSE(printed("ERROR:"));  // quiet when the packs were asked too
}

// The unreadable pack stays in numPacks with 0 entries, and the lookup goes on to b.qbx.
TEST_F(QbxPackList, BrokenPackCountsNothingAndLookupsGoOn) {
  write_file("base/a.qbx", "this is not a pack");
  make_rar("base/b.qbx", {{"text\\t.txt", "good"}});
  find_packs();
  ASSERT_EQ(list.numPacks, 2);
  EXPECT_EQ(list.packs[0].numEntries, 0);
  EXPECT_TRUE(printed("ERROR: Cannot open pack base\\a.qbx"));
  EXPECT_EQ(qbx.existsfile("text\\t.txt", &list), 1);
  EXPECT_EQ(read_whole("text\\t.txt"), "good");
}

}  // namespace
}  // namespace pack_fixture
