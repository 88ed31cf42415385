// Seeds of qbx_pack_fuzzer: the demo tree's packs, packs made with `rar`
// (compressed, stored, solid, locked with the game's password with and
// without their names hidden) and stored RAR4 packs, among them ones whose
// headers claim more or less than they hold.
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/fuzz/demo_seeds.h"
#include "packs/tests/rar4_writer.h"

namespace {

using namespace demo_seeds;

const std::vector<rar4_writer::entry> kEntries = {
    {"races\\demo.dat", "/addobj kdx_raceorder 1 0 0 0 0\n/addobj kdx_raceorder 2 1 0 0 40\n"},
    {"textures\\car.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\30\0\1\2\3", 21)},
    {"gui\\long.txt", std::string(3000, 'x') + "\r\nend"},
};

// A pack made by `rar` with the options given; empty when it cannot be made.
bytes rar_pack(const fs::path& stage, const std::string& options) {
  fs::remove_all(stage);
  std::string files;
  for (const auto& [name, data] : kEntries) {
    std::string path = name;
    for (char& c : path)
      if (c == '\\') c = '/';
    fs::create_directories((stage / path).parent_path());
    std::ofstream(stage / path, std::ios::binary) << data;
    files += " '" + path + "'";
  }
  const fs::path pack = stage / "seed.qbx";
  const std::string command =
      "cd '" + stage.string() + "' && rar a -idq -ma5 " + options + " seed.qbx" + files + " >/dev/null 2>&1";
  const bytes made = std::system(command.c_str()) == 0 ? read(pack) : bytes();
  fs::remove_all(stage);
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  return run(argc, argv, [](corpus& out) {
    for (const auto& f : files("base", ".qbx")) out.put(f.filename(), read(f));
    const fs::path stage = fs::temp_directory_path() / ("mox_pack_seeds_" + std::to_string(::getpid()));
    const std::string password = MOX_DEFAULT_PACK_PASSWORD;
    const struct {
      const char* name;
      std::string options;
    } kinds[] = {{"rar5.qbx", "-m3"},
                 {"stored.qbx", "-m0"},
                 {"solid.qbx", "-m5 -s"},
                 {"locked.qbx", "-p" + password},
                 {"hidden.qbx", "-hp" + password}};
    for (const auto& k : kinds) {
      const bytes pack = rar_pack(stage, k.options);
      if (pack.empty()) std::fprintf(stderr, "no `rar`: seed %s not made\n", k.name);
      else out.put(k.name, pack);
    }
    const auto rar4 = [](std::optional<uint64_t> claimed) {
      const std::string pack = rar4_writer::rar4_bytes(kEntries, claimed);
      return bytes(pack.begin(), pack.end());
    };
    out.put("rar4.qbx", rar4({}));
    out.put("rar4_claims_less.qbx", rar4(3));
    out.put("rar4_claims_more.qbx", rar4(uint64_t{1} << 30));
    out.put("rar4_claims_past_4gib.qbx", rar4((uint64_t{1} << 32) + 5));
  });
}
