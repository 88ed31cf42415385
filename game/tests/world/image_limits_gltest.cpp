// The running game with a player's image and font files at their limits:
// every texture of the demo tree replaced by a run-length TGA of 655 KB that
// decodes to the 64 MiB one image may take, the tent's texture a 4 GiB file
// of zeros, a font description made 4 GiB long, and a race whose height image
// is 8-bit grey. The game starts and loads the demo race under 1 GB, reading
// no file twice and the 4 GiB files not at all: the textures take what the
// budget holds and the rest are refused on their header with the budget's
// line and reported not loaded, each refused file says the reader's reason,
// and the race runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/tests/work_watch.h"
#include "game/console/console_run.h"
#include "game/tests/support/load_bounds.h"
#include "game/tests/support/running_game.h"

namespace {

using namespace running_game;
namespace fs = std::filesystem;

// A run-length TGA of 4096 x 4096 pixels of 32 bits in one colour: full
// 128-pixel runs, 655 KB in all.
std::string run_length_tga(unsigned char shade) {
  std::string s(18, '\0');
  s[2] = 10;
  s[12] = 0, s[13] = 16, s[14] = 0, s[15] = 16, s[16] = 32;
  const char run[] = {char(0xFF), char(shade), char(shade), char(shade), char(0xFF)};
  for (int i = 0; i < 4096 * 4096 / 128; ++i) s.append(run, sizeof run);
  return s;
}

bool write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

// The most this process has held resident, in bytes.
uint64_t peak_resident() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) << 10;
  return 0;
}

int run() {
  const std::string tree = race_world::copy_game_tree("kordax_images");
  if (tree.empty() || chdir(tree.c_str()) != 0) return fail("no game tree");
  unsigned char shade = 0;
  for (const char* folder : {"textures", "normals"})
    for (const auto& e : fs::directory_iterator(folder))
      if (!write(e.path().string(), run_length_tga(shade += 12))) return fail("textures not written");
  fs::remove("textures/tent.tga");
  if (!write("textures/tent.tga", "")) return fail("tent not written");
  fs::resize_file("textures/tent.tga", uint64_t{4} << 30);
  fs::resize_file("fonts/huge.dat", uint64_t{4} << 30);
  // A font whose span of glyph units is negative: told with its file.
  std::string title;
  {
    std::ifstream in("fonts/title.dat", std::ios::binary);
    title.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t width = title.find("width_size 512");
  if (width == std::string::npos || !write("fonts/title.dat", title.replace(width, 14, "width_size -512")))
    return fail("title font not written");
  // What the start and race load may read: the tree but the two 4 GiB files.
  const long long tree_bytes = load_bounds::tree_file_bytes() - (int64_t{8} << 30);
  std::string grey(18, '\0');
  grey[2] = 3, grey[12] = 16, grey[14] = 16, grey[16] = 8;
  if (!write("heightmaps/grey.tga", grey + std::string(256, '\x40')) ||
      !write("heightmaps/grey.dat", "tga_map grey\nheight 10\nsize 100 100\n") ||
      !write("races/grey.dat", "/heightmap grey 0 0 0\n"))
    return fail("grey race not written");

  const read_watch reads;
  if (!reads.counting()) return fail("the kernel keeps no count of the bytes read");
  if (!race_world::start_game("OpenGL")) return fail("start-up");
  console_run("/loadrace demo");
  for (int i = 0; i < 10; i++) pump();
  const long long read = reads.bytes();
  const bool running = current_race.race_loaded && !screen.menu_active;
  console_run("/loadrace grey");
  quit();
  const uint64_t peak = peak_resident();
  fprintf(stderr, "start and race load read %lld of the tree's %lld MiB, %llu MiB at the peak\n", read >> 20,
          tree_bytes >> 20, static_cast<unsigned long long>(peak >> 20));

  if (!running) return fail("the demo race is not running");
  if (read > tree_bytes + load_bounds::kReadSlack) return fail("start and race load read more than the tree holds");
  if (peak > (uint64_t{1} << 30)) return fail("more than 1 GB resident");
  for (const char* part : {"all images may take.", "^1NOT^6 loaded.",
                           "TGA file is missing or bad: textures\\tent.tga: unsupported uncompressed pixel depth 0",
                           "^6Texture 'tent.tga' ^1NOT^6 loaded.",
                           "Cannot read fonts\\huge.dat: larger than the 1 MiB a font description may hold.",
                           "^3Warning! Font title could not be loaded: fonts\\title.dat: its texture_size, width_size "
                           "and height must be above 0; it gives 512, -512 and 32.",
                           "Height image not loaded: heightmaps\\grey.tga: unsupported uncompressed pixel depth 8"})
    if (!log_contains(part)) return fail(part);
  if (log_contains("^6Texture 'tent.tga' loaded.")) return fail("the refused tent reported loaded");
  fs::remove_all(tree);
  return 0;
}

TEST(ImageLimits, HugeImagesAndFontsLeaveTheRaceRunningWithinItsReadsAndMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(run()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
