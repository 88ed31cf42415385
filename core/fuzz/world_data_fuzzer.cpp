// Any bytes as the data file of a world object a player's files can bring:
// the first byte picks the kind (vehicle, ship, squad, production building,
// network player), the rest is its file. The object is built, run for a few
// frames and deleted; nothing may read or write outside its fields, and no
// data file may end the program.
#include <cstddef>
#include <cstdint>

#include "core/combat/combat_factories.h"
#include "core/fuzz/core_fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core_fuzz::world world;
  if (size == 0) return 0;
  const uint8_t kind = data[0] % 5;
  const Vector3 at(1, 2, 3);
  data++;
  size--;
  switch (kind) {
    case 0:
      world.run("vehicles/fuzz.dat", data, size, [&] { return new_vehicle("fuzz", 30, at); });
      break;
    case 1:
      world.run("ships/fuzz.dat", data, size, [&] { return new_ship("fuzz", 30, at); });
      break;
    case 2:
      world.run("rpg_units/fuzz", data, size, [&] { return new_rpg_unit("fuzz", 1, at); });
      break;
    case 3:
      world.run("rpg_buildings/fuzz", data, size, [&] { return new_rpg_building("fuzz", 1, at); });
      break;
    default:
      world.run("playerchars/fuzz", data, size, [&] { return new_networkplayer("fuzz", "player", 100, 1, at, at); });
      break;
  }
  return 0;
}
