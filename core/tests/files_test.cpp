// File-name resolution and the pack-file reader, over a real pack library.
#include <string>
#include <vector>

#include "common/tests/temp_tree.h"
#include "core/core_files.h"
#include "core/core_mox2.h"
#include "packs/tests/pack_fixture.h"

namespace {

namespace fs = std::filesystem;
using pack_fixture::make_rar;
using pack_fixture::read_file;
using pack_fixture::write_file;

std::vector<std::string> hook_calls;
void remember_hook(const char* name) { hook_calls.emplace_back(name); }

// One game tree for the whole program, with its files and packs, and the
// core's packs started on it once (the core keeps its pack list for good).
class CoreFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_.enter("mox_core_files");
    fs::create_directories("base");
    write_file("textures/disk.tga", "disk");
    write_file("vehicles/empty.kdx", "");
    write_file("data/long.dat", "key " + std::string(400, 'v') + "\nnext 1\n");
    make_rar("base/data.qbx", {{"textures\\packed.tga", "packed"},
                               {"vehicles\\car.kdx", "name \"Red Car\"\r\nmass 1200\r\n\r\nwheels 4 0.35"}});
    core()->setOutput(pack_fixture::capture_output);
    core()->initPacks();
    core_setlastfilescreen(remember_hook);
    // The same packs in a list of the test's own, for core_resolve_file.
    pack_fixture::qbx_api qbx;
    qbx.clearlist(&list_);
    list_.folder = "base\\";
    list_.extension = "qbx";
    qbx.init(&list_);
  }
  static void TearDownTestSuite() {
    tree_.leave();
    std::free(list_.packs);
  }
  void SetUp() override {
    hook_calls.clear();
    pack_fixture::output_lines().clear();
  }
  static core_mox2* core() {
    static core_mox2* instance = getCoreAPI();
    return instance;
  }
  static std::string last_file() { return core_getlastfile(); }
  static const char* resolve(const char* name) { return core_resolve_file(name, &list_); }
  static inline temp_tree tree_;
  static inline qbx_packlist list_{};
};

TEST_F(CoreFiles, ResolvesToTheDiskFileTheExtractedEntryOrNothing) {
  EXPECT_STREQ(resolve("textures\\disk.tga"), "textures\\disk.tga");
  hook_calls.clear();
  EXPECT_STREQ(resolve("textures\\packed.tga"), "base\\cache.tmp");
  EXPECT_EQ(read_file("base/cache.tmp"), "packed");
  EXPECT_EQ(last_file(), "textures\\packed.tga");
  EXPECT_EQ(hook_calls, std::vector<std::string>{"textures\\packed.tga"});

  // Found nowhere: a name that does not open, not the last extraction.
  const char* resolved = resolve("textures\\gone.tga");
  EXPECT_STREQ(resolved, "textures\\gone.tga");
  EXPECT_EQ(std::fopen("textures/gone.tga", "rb"), nullptr);
  EXPECT_EQ(last_file(), "textures\\gone.tga");
}

TEST_F(CoreFiles, ReaderYieldsEveryRecordAndKeepsDefaultsForMissingFiles) {
  core_packfile f;
  EXPECT_EQ(f.open("vehicles\\car.kdx"), 42);
  EXPECT_EQ(last_file(), "vehicles\\car.kdx");
  std::vector<std::string> keys;
  while (f.hasMore()) {
    parsed_line r = f.readRecord();
    keys.push_back(std::string(r.name) + "/" + r.arg[0] + "/" + std::to_string(r.argc));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"name/Red Car/1", "mass/1200/1", "//0", "wheels/4/2"}));
  f.findKey("MASS");
  EXPECT_STREQ(f.readLine(), "");  // reading goes on after the key's line (an empty one)
  f.findKey("nokey");
  EXPECT_EQ(f.hasMore(), 0);
  f.close();

  for (const char* name : {"vehicles\\empty.kdx", "vehicles\\missing.kdx"}) {
    core_packfile g;
    EXPECT_EQ(g.open(name), 0) << name;
    EXPECT_EQ(g.hasMore(), 0) << name;
    EXPECT_EQ(g.getSize(), 0) << name;
    EXPECT_EQ(last_file(), name);
  }
}

// The warning names the file being read, also when other files were
// resolved while it was open (a car file resolves its models mid-read).
TEST_F(CoreFiles, OverLongLineIsCutToTheField) {
  core_packfile f;
  f.open("data\\long.dat");
  resolve("textures\\disk.tga");
  parsed_line r = f.readRecord();
  EXPECT_STREQ(r.name, "key");
  EXPECT_EQ(std::string(r.arg[0]), std::string(250, 'v'));
  EXPECT_STREQ(f.readRecord().name, "next");
  EXPECT_TRUE(pack_fixture::printed("^3WARNING: a line of data\\long.dat is longer than 254 characters and was cut."));
}

}  // namespace
