// Seeds of race_file_fuzzer: the demo tree's race files.
#include "common/fuzz/demo_seeds.h"

int main(int argc, char** argv) {
  using namespace demo_seeds;
  return run(argc, argv, [](corpus& out) {
    for (const auto& f : files("races", ".dat")) out.put(f.filename(), read(f));
  });
}
