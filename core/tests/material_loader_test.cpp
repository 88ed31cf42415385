/*
 * Tests core_load_material and its report helpers against a fake engine whose texture part keeps a
 * fixed table of named shader slots and logs every call as a string. A load that finds no slot
 * under the name allocates the first free one. It then loads the colour texture and the normal
 * map, falling back to notex for what is missing, loads a fragment program falling back to
 * default.fs, loads the default vertex program and binds. A later load of the same name, in any
 * letter case, returns that slot and calls nothing. Each load that returns a slot adds a holder,
 * and core_release_material frees the slot when the last holder gives it back. SetUp points the
 * core's globals at the fake and TearDown clears them, since the loader reads those globals
 * directly.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/tests/temp_tree.h"
#include "common/text_utils.h"
#include "core/core_globals.h"
#include "core/core_material.h"
#include "core/core_packs.h"
#include "engine/mox23.h"
#include "engine/tests/support/fake_engine.h"

// The test links the core's objects and sets the core state the loader reads
// directly; packs are a fake that holds "packed.tga", which comes out in the
// scratch file.
namespace {

// Stands in for the pack's existence check: true for the one packed name, in any letter case, or
// for any file on disk.
int packed_or_on_disk(const char* name, qbx_packlist*) {
  return str_equal_nocase(name, "textures\\packed.tga") || file_exists(name);
}

// Maps the packed name to the scratch file and hands every other name back unchanged.
const char* packed_in_scratch(const char* name, qbx_packlist*) {
  return str_equal_nocase(name, "textures\\packed.tga") ? "base\\cache.tmp" : name;
}

namespace fs = std::filesystem;

// What the core printed, and what the engine was asked to load.
std::vector<std::string>& printed = fake::log_lines();
std::vector<std::string>& calls = fake::calls();

// Shader slots as the engine keeps them, recording what is loaded into them.
class slot_texture : public fake::null_texture {
 public:
  std::string names[MOX23_SHADER_SLOTS];
  int32_t program_result = 0;
  int32_t bind_result = 0;
  // This value is returned by every texture load, and setting it to 0 makes the engine refuse the
  // image.
  int32_t texture_loads = 1;

  slot_texture() {
    for (auto& n : names) n = "???";
  }
  int32_t find_free_shader() override {
    for (int i = 0; i < MOX23_SHADER_SLOTS; ++i)
      if (names[i] == "???") return i;
    return -1;
  }
  int32_t find_shader(const char* name) override {
    // The comparison ignores letter case, which is why "CAR.TGA" finds the slot made for
    // "car.tga".
    for (int i = 0; i < MOX23_SHADER_SLOTS; ++i)
      if (strcasecmp(names[i].c_str(), name) == 0) return i;
    return -1;
  }
  const char* get_shader_name(int32_t slot) override { return names[slot].c_str(); }
  void alloc_shader(int32_t slot, const char* name) override {
    EXPECT_LT(std::strlen(name), 64u);
    names[slot] = name;
    calls.push_back("alloc " + std::to_string(slot) + " " + name);
  }
  int32_t load_shader_texture(int32_t slot, const char* path, int32_t which, char letter) override {
    calls.push_back("texture " + std::to_string(slot) + " " + path + " " + std::to_string(which) + " " + letter);
    return texture_loads;
  }
  int32_t bind_shader_params(int32_t slot) override {
    calls.push_back("bind " + std::to_string(slot));
    return bind_result;
  }
  int32_t load_shader_program(int32_t slot, const char* path, int32_t kind) override {
    calls.push_back("program " + std::to_string(slot) + " " + path + " " + std::to_string(kind));
    return program_result;
  }
  void free_shader(int32_t slot) override {
    names[slot] = "???";
    calls.push_back("free " + std::to_string(slot));
  }
};

// Reports a failed compile as the Cg back-ends do: the runtime's error, then
// the compiler's listing.
class error_shader : public fake::null_shader {
 public:
  const char* get_error() override {
    return "The compile returned an error.\n(3) : error C1008: undefined variable \"shade\"\n(3) : warning C7011";
  }
};

// A small game tree with one complete material ("car"), entered as the
// working directory, and an engine whose slots record what they get.
class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.enter("mox_material");
    for (const char* dir : {"textures", "normals", "shaders"}) fs::create_directories(dir);
    for (const char* file : {"textures/car.tga", "textures/car.dds", "textures/notex.tga", "textures/server.tga",
                             "normals/notex.tga", "shaders/car.fs", "shaders/default.fs", "shaders/default.vs"})
      std::ofstream(file) << "x";
    // The engine and its texture and shader parts point at each other before the core is given the
    // engine.
    engine_.texture = &texture_;
    engine_.shader = &shader_;
    texture_.engine = shader_.engine = &engine_;
    core_engine = &engine_;
    core_output = fake::record_log;
    core_texture_format = 0;
    core_server_mode = 0;
    core_qbx.existsfile = packed_or_on_disk;
    core_qbx.getfilename = packed_in_scratch;
    printed.clear();
    calls.clear();
  }
  void TearDown() override {
    core_engine = nullptr;
    // core_qbx is reset so the fake pack functions do not outlive this test.
    core_qbx = {};
    tree_.leave();
  }

  mox23_engine engine_;
  slot_texture texture_;
  error_shader shader_;
  temp_tree tree_;
};

TEST_F(MaterialTest, LoadsASlotOnceAndFallsBackForWhatIsMissing) {
  char name[] = "car.tga";
  EXPECT_EQ(core_load_material(name), 0);
  // Order of calls: allocate the slot, load the colour texture with index 0 and letter t, load the
  // fallback normal map with index 1, load the material's own fragment program with kind 0, load
  // the default vertex program with kind 1, then bind.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "alloc 0 car.tga",
                       "texture 0 textures\\car.tga 0 t",
                       "texture 0 normals\\notex.tga 1 t",
                       "program 0 shaders\\car.fs 0",
                       "program 0 shaders\\default.vs 1",
                       "bind 0",
                   }));
  EXPECT_EQ(printed, (std::vector<std::string>{"^6Texture 'car.tga' loaded."}));
  calls.clear();
  printed.clear();
  char again[] = "CAR.TGA";
  EXPECT_EQ(core_load_material(again), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(printed.empty());
}

// Each load that hands out a slot makes a holder of its material; the slot
// is freed when the last holder gives it back, and is then the first free
// one for the next material. Ids that hold nothing are ignored.
TEST_F(MaterialTest, ASlotIsFreedWhenItsLastHolderGivesItBack) {
  // Slot 0 gets two holders from the two loads of car.tga and slot 1 gets one from ghost. The
  // first release of 0 keeps the slot and the second frees it. Later releases of ids that hold
  // nothing, including negative and out-of-range ids, call nothing. The wheel then takes slot 0
  // again.
  char car[] = "car.tga", again[] = "car.tga", ghost[] = "ghost.tga";
  EXPECT_EQ(core_load_material(car), 0);
  EXPECT_EQ(core_load_material(again), 0);
  EXPECT_EQ(core_load_material(ghost), 1);
  calls.clear();
  core_release_material(0);
  EXPECT_TRUE(calls.empty());
  core_release_material(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"free 0"}));
  for (int id : {0, -1, 2, MOX23_SHADER_SLOTS, 100000}) core_release_material(id);
  EXPECT_EQ(calls.size(), 1u);
  char wheel[] = "wheel.tga";
  EXPECT_EQ(core_load_material(wheel), 0);
  core_release_material(1);
  core_release_material(0);
  EXPECT_EQ(calls.back(), "free 0");
}

TEST_F(MaterialTest, DdsFormatRewritesTheCallersName) {
  // In format 1 the caller's buffer is rewritten to .dds and the texture is loaded with letter d;
  // the normal-map fallback stays .tga.
  core_texture_format = 1;
  char name[] = "car.tga";
  EXPECT_EQ(core_load_material(name), 0);
  EXPECT_STREQ(name, "car.dds");
  EXPECT_EQ(calls[1], "texture 0 textures\\car.dds 0 d");
  EXPECT_EQ(calls[2], "texture 0 normals\\notex.tga 1 t");
  EXPECT_EQ(calls[3], "program 0 shaders\\car.fs 0");
}

TEST_F(MaterialTest, MissingTextureStillGetsItsOwnSlot) {
  char car[] = "car.tga", ghost[] = "ghost.tga";
  EXPECT_EQ(core_load_material(car), 0);
  calls.clear();
  // A missing texture still allocates slot 1 and loads notex and default.fs, and it is reported as
  // loaded.
  EXPECT_EQ(core_load_material(ghost), 1);
  EXPECT_EQ(calls[0], "alloc 1 ghost.tga");
  EXPECT_EQ(calls[1], "texture 1 textures\\notex.tga 0 t");
  EXPECT_EQ(calls[3], "program 1 shaders\\default.fs 0");
  EXPECT_EQ(printed.back(), "^6Texture 'ghost.tga' loaded.");
}

TEST_F(MaterialTest, AnImageTheEngineRefusesIsReportedNotLoaded) {
  // With the image refused, the load still returns slot 0 and prints the "NOT loaded" line.
  texture_.texture_loads = 0;
  char name[] = "car.tga";
  EXPECT_EQ(core_load_material(name), 0);  // the material keeps its slot
  EXPECT_EQ(printed, (std::vector<std::string>{"^6Texture 'car.tga' ^1NOT^6 loaded."}));
}

TEST_F(MaterialTest, PackedFilesLoadFromTheScratchFile) {
  char name[] = "packed.tga";
  EXPECT_EQ(core_load_material(name), 0);
  EXPECT_EQ(calls[1], "texture 0 base\\cache.tmp 0 t");
  EXPECT_EQ(calls[2], "texture 0 normals\\notex.tga 1 t");
}

// In server mode every material is allocated and loaded under the server texture, while the
// caller's name is left as it was. The second load finds the server.tga slot, so six calls are
// made in all.
TEST_F(MaterialTest, ServerModeGivesEveryMaterialTheServerTexture) {
  core_server_mode = 1;
  std::snprintf(core_server_texture, sizeof core_server_texture, "server.tga");
  char car[] = "car.tga", wheel[] = "wheel.tga";
  EXPECT_EQ(core_load_material(car), 0);
  EXPECT_EQ(core_load_material(wheel), 0);
  EXPECT_STREQ(car, "car.tga");
  EXPECT_EQ(calls[0], "alloc 0 server.tga");
  EXPECT_EQ(calls.size(), 6u);
}

TEST_F(MaterialTest, ShortAndLongNamesStayInsideTheirFields) {
  // Guards on both sides of each name: nothing may be written outside it.
  struct guarded {
    char before[8];
    char name[8];
    char after[8];
  };
  // Every name is tried in both formats and must stay as written. The bytes after its terminator
  // and the 8-byte guards on both sides must stay '#'. The names "", "a" and "ab" take slots 0, 1
  // and 2, hence the default.fs load for slot 2.
  for (const char* text : {"", "a", "ab"}) {
    guarded g;
    std::memset(&g, '#', sizeof g);
    std::snprintf(g.name, sizeof g.name, "%s", text);
    for (int format : {0, 1}) {
      core_texture_format = format;
      EXPECT_GE(core_load_material(g.name), 0) << text;
      EXPECT_STREQ(g.name, text);
    }
    for (char c : g.before) EXPECT_EQ(c, '#');
    for (size_t i = std::strlen(text) + 1; i < sizeof g.name; ++i) EXPECT_EQ(g.name[i], '#');
    for (char c : g.after) EXPECT_EQ(c, '#');
  }
  EXPECT_NE(std::find(calls.begin(), calls.end(), "program 2 shaders\\default.fs 0"), calls.end());
  // A name longer than a slot's field finds its slot again.
  std::string long_name = std::string(100, 'l') + ".tga";
  std::vector<char> a(long_name.begin(), long_name.end()), b = a;
  a.push_back(0);
  b.push_back(0);
  // Two separate buffers holding the same 104-character name return the same slot, whose stored
  // name is cut to its first 63 characters.
  int first = core_load_material(a.data());
  EXPECT_GE(first, 0);
  EXPECT_EQ(core_load_material(b.data()), first);
  EXPECT_EQ(texture_.names[first], long_name.substr(0, 63));
}

TEST_F(MaterialTest, NoFreeSlotLoadsNothing) {
  for (auto& n : texture_.names) n = "taken";
  char name[] = "car.tga";
  // A full slot table gives a negative id with no engine calls and a "NOT loaded" line; a null
  // engine gives a negative id as well.
  EXPECT_LT(core_load_material(name), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(printed, (std::vector<std::string>{"^6Texture 'car.tga' ^1NOT^6 loaded."}));
  core_engine = nullptr;
  EXPECT_LT(core_load_material(name), 0);
}

TEST_F(MaterialTest, ReportLinesPerResult) {
  texture_.names[3] = "car.tga";
  struct Case {
    // Results -4 to -1 each give their own lines, and kind 0 is named the fragment shader and kind
    // 1 the vertex shader. The compile and link results (-3 and -2) add the shader's error lines.
    // Results 0 and -5 print nothing. The material name comes from slot 3.
    int result, kind;
    std::vector<std::string> lines;
  } cases[] = {
      {-4, 0, {"^1CG ERROR: fragment shader cannot loaded from shaders\\car.fs under car.tga"}},
      {-3, 1, {"^1CG ERROR: vertex shader cannot compiled under car.tga", "^3The compile returned an error.",
               "^3(3) : error C1008: undefined variable \"shade\"", "^3(3) : warning C7011"}},
      {-2, 0, {"^1CG ERROR: cannot linked car.tga", "^3The compile returned an error.",
               "^3(3) : error C1008: undefined variable \"shade\"", "^3(3) : warning C7011"}},
      {-1, 1, {"^3CG WARNING: vertex shader already loaded under car.tga"}},
      {0, 0, {}},
      {-5, 0, {}},
  };
  for (const Case& c : cases) {
    printed.clear();
    mat_report_shader(3, "shaders\\car.fs", c.result, c.kind);
    EXPECT_EQ(printed, c.lines) << c.result;
  }
  printed.clear();
  // A texture result of -1 prints the "NOT loaded" line and 0 the "loaded" line.
  mat_report_texture(-1, "x.tga");
  mat_report_texture(0, "x.tga");
  EXPECT_EQ(printed, (std::vector<std::string>{"^6Texture 'x.tga' ^1NOT^6 loaded.", "^6Texture 'x.tga' loaded."}));
}

}  // namespace
