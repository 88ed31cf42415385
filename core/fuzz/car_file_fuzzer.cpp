// Any bytes as a race car's data file: the car is built on it, driven for a
// few frames and deleted. Nothing may read or write outside its fields, and
// no car file may end the program.
#include <cstddef>
#include <cstdint>

#include "core/fuzz/core_fuzz_world.h"
#include "core/racing/racing_factories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core_fuzz::world world;
  world.run("vehicles/fuzz.kdx", data, size, [] {
    obj_world* car = new_kdx_car("fuzz", nullptr, 45, Vector3(0, 1, 0));
    if (car) {
      car->move(1.0f);
      car->turn(-1.0f);
    }
    return car;
  });
  return 0;
}
