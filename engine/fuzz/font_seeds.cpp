// Seeds of font_fuzzer: the demo tree's font descriptions.
#include "common/fuzz/demo_seeds.h"

int main(int argc, char** argv) {
  using namespace demo_seeds;
  return run(argc, argv, [](corpus& out) {
    for (const auto& f : files("fonts", ".dat")) out.put(f.filename(), read(f));
  });
}
