// The pack library with a helper that stops answering: a copy of the library
// beside a stand-in helper (stalling_unpack.cpp) that takes a request and
// never answers. The request fails with a message within the library's
// patience, and the next request starts a fresh helper, which answers.
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>

#include "packs/tests/pack_fixture.h"

namespace pack_fixture {
namespace {

using namespace std::chrono_literals;

class StalledUnpacker : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_packs_stall");
    fs::create_directories("base");
    fs::create_directories("lib");
    fs::copy_file(MOX_GAME_DIR "/qbx_lib.so", "lib/qbx_lib.so");
    fs::copy_file(QBX_STALLING_UNPACK, "lib/qbx_unpack");
    ::setenv("QBX_REAL_UNPACK", MOX_GAME_DIR "/qbx_unpack", 1);
    ::setenv("QBX_STALLS", (tree_.root() / "stalls").c_str(), 1);
    // The copy finds the Windows layer it needs already loaded, from the game.
    ASSERT_NE(::dlopen(MOX_GAME_DIR "/libmox_win32.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << ::dlerror();
    library_ = ::dlopen((tree_.root() / "lib/qbx_lib.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << ::dlerror();
    qbx_ = std::make_unique<qbx_api>(reinterpret_cast<qbx_getProcAddress_proc>(::dlsym(library_, "qbx_getProcAddress")));
    output_lines().clear();
    qbx_->setConsoleadd(capture_output);
    qbx_->setTemp("base\\cache.tmp", "");
    qbx_->clearlist(&list_);
    list_.folder = "base\\";
    list_.extension = "qbx";
  }
  void TearDown() override { std::free(list_.packs); }

  void stall_next_helpers(int n) { std::ofstream(tree_.root() / "stalls") << n; }

  std::string read_whole(const char* name) {
    qbx_file* f = qbx_->fopen(name, &list_);
    std::string bytes = f->state == qbx_state_open ? std::string(reinterpret_cast<char*>(f->data), f->size) : "<missing>";
    qbx_->fclose(f);
    return bytes;
  }

  temp_tree tree_;
  void* library_ = nullptr;  // kept loaded: its helper is stopped when the process ends
  std::unique_ptr<qbx_api> qbx_;
  qbx_packlist list_{};
};

TEST_F(StalledUnpacker, ARequestWithoutProgressFailsInTimeAndTheNextStartsAFreshHelper) {
  make_rar4("base/a.qbx", {{"races\\demo.dat", "whole"}});
  const std::string no_answer = "the unpacker gave no answer for 5 seconds and was stopped.";

  // The walk when the packs are found.
  stall_next_helpers(1);
  auto start = std::chrono::steady_clock::now();
  qbx_->init(&list_);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);  // the helper's patience, 5 s, and a guard
  EXPECT_TRUE(printed("ERROR: Pack base\\a.qbx is unreadable after 0 entries: " + no_answer));
  EXPECT_EQ(read_whole("races\\demo.dat"), "whole");
  EXPECT_EQ(qbx_->existsfile("RACES\\DEMO.DAT", &list_), 1);

  // Unpacking an entry, once the helper that walked the pack has ended.
  const std::vector<pid_t> running = unpackers();
  ASSERT_EQ(running.size(), 1u);
  stall_next_helpers(1);
  ::kill(running[0], SIGKILL);
  for (int i = 0; i < 10000 && !unpackers().empty(); i++) ::usleep(1000);  // a guard of 10 s
  output_lines().clear();
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(read_whole("races\\demo.dat"), "<missing>");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);  // the helper's patience, 5 s, and a guard
  EXPECT_TRUE(printed("ERROR: Cannot read races\\demo.dat from base\\a.qbx: " + no_answer)) << ::testing::PrintToString(output_lines());
  EXPECT_EQ(unpackers(), std::vector<pid_t>{}) << "the stalled helper still runs";
  EXPECT_EQ(read_whole("races\\demo.dat"), "whole") << ::testing::PrintToString(output_lines());
  EXPECT_STREQ(qbx_->getfilename("races\\demo.dat", &list_), "base\\cache.tmp");
  EXPECT_EQ(read_file("base/cache.tmp"), "whole");
}

}  // namespace
}  // namespace pack_fixture
