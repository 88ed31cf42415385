// The core interface object: procedure table and list, version checks, the
// engine before it is started, and the pack system in both modes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "common/exit_status.h"
#include "common/tests/kept_lines.h"
#include "common/tests/temp_tree.h"
#include "core/core_api.h"
#include "core/core_factories.h"
#include "core/core_files.h"
#include "core/core_mox2.h"
#include "core/core_packs.h"
#include "core/core_procs.h"
#include "core/network/core_network.h"
#include "core/racing/racing_factories.h"
#include "core/sound/core_sheet.h"
#include "core/sound/core_sound.h"
#include "core/world/scenery_factories.h"
#include "core/world/world_draw.h"
#include "core/world/world_names.h"
#include "packs/tests/pack_fixture.h"

namespace {

namespace fs = std::filesystem;

// Lines the core prints through its output function. CorePacks::SetUp empties the list before each
// of its tests.
std::vector<std::string> printed;

// Given to setOutput so that the core's output lines are collected in printed.
constexpr auto& capture = keep_line<printed>;

// One core object for the whole program, as the game has it.
core_mox2* the_core() {
  // A function-local static is built once, so every test shares one core object and its output
  // hookup.
  static core_mox2* core = [] {
    core_mox2* c = getCoreAPI();
    c->setOutput(capture);
    return c;
  }();
  return core;
}

template <typename T>
T proc(const char* name) {
  // The looked-up address is cast to whatever type the caller names. A mismatch is not caught
  // here, unlike the SAME_TYPE checks below.
  return reinterpret_cast<T>(the_core()->getProcAddress(name));
}

TEST(CoreApi, VersionAndEngineBeforeStart) {
  // The object and both exported version functions must report one and the same version.
  EXPECT_EQ(the_core()->getVersion(), 0xBCFD2310u);
  EXPECT_EQ(getCoreVersion(), 0xBCFD2310u);
  EXPECT_EQ(_getCoreVersion(), 0xBCFD2310u);
  EXPECT_EQ(the_core()->getEngine(), nullptr);
  // The camera exists even before the engine is started.
  EXPECT_NE(the_core()->getCamera(), nullptr);
}

TEST(CoreApi, LookupIgnoresCaseAndRefusesUnknownNames) {
  const core_proc get = the_core()->getProcAddress("stopper_get");
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(the_core()->getProcAddress("STOPPER_GET"), get);

  testing::internal::CaptureStderr();
  // The trailing space makes the name unknown. Lookup then returns null and writes an error box to
  // stderr that quotes the name as it was given.
  EXPECT_EQ(the_core()->getProcAddress("stopper_get "), nullptr);
  const std::string box = testing::internal::GetCapturedStderr();
  EXPECT_NE(box.find("CORE v2.3"), std::string::npos) << box;
  EXPECT_NE(box.find("Our process, called 'stopper_get ' cannot be loaded."), std::string::npos) << box;
}

TEST(CoreApi, EveryProcedureIsInTheTable) {
  const std::string list = the_core()->getProcList(" ");
  size_t count = 0;
  // Splits the list on single spaces. The last name has no separator after it, so end becomes the
  // list size.
  for (size_t at = 0, end; at < list.size(); at = end + 1) {
    end = list.find(' ', at);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(at, end - at);
    EXPECT_NE(the_core()->getProcAddress(name.c_str()), nullptr) << name;
    count++;
  }
  // The table's entry count. Every listed name must also resolve through lookup above.
  EXPECT_EQ(count, 112u);
}

// Each type a client binds a procedure with is the procedure's own: a
// signature that drifts on either side stops the build here.
#define SAME_TYPE(name) static_assert(std::is_same_v<decltype(&name), name##_proc>, #name)
SAME_TYPE(new_root);
SAME_TYPE(new_snd);
SAME_TYPE(new_sndloop);
SAME_TYPE(new_heightmap);
SAME_TYPE(new_water);
SAME_TYPE(new_skybox2);
SAME_TYPE(new_plane);
SAME_TYPE(new_decor);
SAME_TYPE(new_static);
SAME_TYPE(new_kdx_mark);
SAME_TYPE(new_kdx_car);
SAME_TYPE(new_kdx_raceorder);
SAME_TYPE(new_kdx_ai);
SAME_TYPE(core_getobjname);
SAME_TYPE(core_existsfile);
SAME_TYPE(core_listingfiles);
SAME_TYPE(core_numfonts);
SAME_TYPE(core_render_blend);
SAME_TYPE(core_modellib_get);
SAME_TYPE(core_setlastfilescreen);
SAME_TYPE(core_qbx_fopen);
SAME_TYPE(core_qbx_dirfiles);
SAME_TYPE(core_gettimescale);
SAME_TYPE(core_setservermode);
SAME_TYPE(core_setservertex);
SAME_TYPE(snd_reversechannels);
SAME_TYPE(snd_sheet_create);
SAME_TYPE(snd_sheet_add);
SAME_TYPE(snd_sheet_destroy);
SAME_TYPE(stopper_get);
SAME_TYPE(stopper_setattr);
SAME_TYPE(stopper_proc);
SAME_TYPE(blink_get);
SAME_TYPE(blink_setattr);
SAME_TYPE(blink_proc);
SAME_TYPE(network3_cleanup);
SAME_TYPE(network3_client_connect);
SAME_TYPE(network3_client_disconnect);
SAME_TYPE(network3_client_select);
SAME_TYPE(network3_client_send);
SAME_TYPE(network3_client_recv);
#undef SAME_TYPE
// The pack library's lookup stands in the table under the core's name.
static_assert(std::is_same_v<decltype(&qbx_getProcAddress), core_qbx_getprocaddress_proc>);

TEST(CoreApi, PackLookupComesThroughTheTable) {
  auto lookup = proc<qbx_getProcAddress_proc>("core_qbx_getprocaddress");
  // The table hands out the pack library's own function itself, not a wrapper.
  ASSERT_EQ(lookup, &qbx_getProcAddress);
  for (const char* name : {"qbx_fclose", "qbx_fseek", "qbx_ftell", "qbx_fsize", "qbx_freadln"})
    EXPECT_NE(lookup(name), nullptr) << name;
}

TEST(CoreApi, ProcedureListJoinsAllNamesAndNeverOverruns) {
  const std::string list = the_core()->getProcList(",");
  // 112 names joined by 111 commas make 1906 characters.
  EXPECT_EQ(list.size(), 1906u);
  EXPECT_EQ(list.rfind("new_root,new_snd,", 0), 0u);
  // 28 characters: the comma plus the 27 of the last name.
  EXPECT_EQ(list.substr(list.size() - 28), ",network3_server_closesocket");

  // 111 separators of 40 characters cannot fit in the 4096-byte buffer.
  const std::string separator(40, '-');
  const std::string cut = the_core()->getProcList(separator.c_str());
  // 4095 characters: the 4096-byte buffer less its terminator. The 111 separators alone would take
  // 4440.
  EXPECT_EQ(cut.size(), 4095u);
  EXPECT_EQ(cut.rfind("new_root" + separator + "new_snd", 0), 0u);
}

TEST(CoreApi, StoppersOutsideTheEightSlotsTouchNothing) {
  auto set = proc<void (*)(int, int, int)>("stopper_setattr");
  auto get = proc<int (*)(int)>("stopper_get");
  auto advance = proc<void (*)(int)>("stopper_proc");
  set(7, 1234, 0);
  // -1, 8 and 1000 lie outside slots 0 to 7: setting and advancing them do nothing, and reading
  // them gives 0.
  for (int index : {-1, 8, 1000}) {
    set(index, 99, 0);
    advance(index);
    EXPECT_EQ(get(index), 0) << index;
  }
  advance(7);  // no engine clock yet: no time has passed
  EXPECT_EQ(get(7), 1234);
}

TEST(CoreApi, VersionChecksAcceptTheMinimumAndRefuseLess) {
  // Versions at or above each requirement pass without exiting. One below ends the process with
  // kExitStopped and a message naming both versions.
  core_check_engine_version(0xBEFD2310u);
  core_check_pack_version(0xBAFD1172u);
  core_check_modellib(0x4D4C1300u, ".ms3d .3ds");
  EXPECT_EXIT(core_check_engine_version(0xBEFD230Fu), testing::ExitedWithCode(kExitStopped),
              "Too old version of Engine!\nRequired version is BEFD2310, but you have version BEFD230F!");
  EXPECT_EXIT(core_check_pack_version(0xBAFD113Fu), testing::ExitedWithCode(kExitStopped),
              "Too old version of QBX_lib.dll!\nRequired version is BAFD1140, but you have version BAFD113F!");
  EXPECT_EXIT(core_check_modellib(0x4D4C12FFu, ".ms3d"), testing::ExitedWithCode(kExitStopped),
              "Required version is 4D4C1300, but you have version 4D4C12FF!");
  // The model library must also list ".ms3d" among its formats, or the program stops even at an
  // accepted version.
  EXPECT_EXIT(core_check_modellib(0x4D4C1300u, ".3ds"), testing::ExitedWithCode(kExitStopped),
              "ms3d model not supported!");
}

// A game tree in a temporary folder, entered for the test.
class CorePacks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test runs in its own temporary tree named after it.
    tree_.enter("core_api_" + current_test_name());
    printed.clear();
  }
  void TearDown() override {
    // The core object is shared by all tests, so server mode is switched off again before the next
    // test.
    proc<void (*)(int)>("core_setservermode")(0);
    unsetenv("MOX_PACK_PASSWORD");
    tree_.leave();
  }
  temp_tree tree_;
};

TEST_F(CorePacks, ServerModeUsesBase2AndEmptiesOnlyItsScratchFile) {
  // Server mode reads its packs from base2.
  pack_fixture::make_rar("base2/server.qbx", {{"maps\\arena.dat", "arena"}});
  pack_fixture::write_file("base/cache.tmp", "client scratch");
  pack_fixture::write_file("base2/cache.tmp", "server scratch");
  proc<void (*)(int)>("core_setservermode")(1);
  ASSERT_EQ(the_core()->initPacks(), 1);

  EXPECT_EQ(proc<int (*)(const char*)>("core_existsfile")("maps\\arena.dat"), 1);
  // In server mode, a packed file is served by extracting it into base2's scratch file, which then
  // holds the entry's content.
  EXPECT_EQ(std::string(the_core()->getFileName("maps\\arena.dat")), "base2\\cache.tmp");
  EXPECT_EQ(pack_fixture::read_file("base2/cache.tmp"), "arena");

  the_core()->donePacks();
  // donePacks empties only the server's scratch file; the client's file keeps its text.
  EXPECT_EQ(pack_fixture::read_file("base2/cache.tmp"), "");
  EXPECT_EQ(pack_fixture::read_file("base/cache.tmp"), "client scratch");
  // Forgotten packs find nothing.
  EXPECT_EQ(proc<int (*)(const char*)>("core_existsfile")("maps\\arena.dat"), 0);
}

TEST_F(CorePacks, PasswordComesFromTheSettingAndIsNeverPrinted) {
  const std::string password = "Setting-Pass-0017";
  // The pack password comes from the MOX_PACK_PASSWORD environment variable, and the pack is built
  // with the same password.
  setenv("MOX_PACK_PASSWORD", password.c_str(), 1);
  pack_fixture::make_rar("base/locked.qbx", {{"text\\secret.txt", "opened"}}, "-p" + password);
  ASSERT_EQ(the_core()->initPacks(), 1);

  qbx_file* f = proc<qbx_file* (*)(const char*)>("core_qbx_fopen")("text\\secret.txt");
  ASSERT_NE(f, nullptr);
  // f->data holds f->size bytes with no terminator, hence the two-argument string.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f->data), f->size), "opened");
  // The file is closed through the pack library's own qbx_fclose, found by its lookup.
  reinterpret_cast<qbx_fclose_proc>(qbx_getProcAddress("qbx_fclose"))(f);
  proc<int (*)(const char*)>("core_qbx_dirfiles")("");

  // The open and the directory listing must have printed something, so the check below that no
  // line contains the password tests real output.
  ASSERT_FALSE(printed.empty());
  for (const std::string& line : printed) EXPECT_EQ(line.find(password), std::string::npos) << line;
  the_core()->donePacks();
}

}  // namespace
