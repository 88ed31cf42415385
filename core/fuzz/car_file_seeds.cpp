// Seeds of car_file_fuzzer: the demo tree's car files.
#include "common/fuzz/demo_seeds.h"

int main(int argc, char** argv) {
  using namespace demo_seeds;
  return run(argc, argv, [](corpus& out) {
    for (const auto& f : files("vehicles", ".kdx")) out.put(f.filename(), read(f));
  });
}
