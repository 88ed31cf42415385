// modelgen: writes one of the generator's models to a file.
//   modelgen box|wheel|jointed|prop|nomaterial|twomaterial <file>
//   modelgen car0..car3|carwheel|cone|fir|tree|barrier|gate|finish|rock|tent <file>
//   modelgen grid-ms3d|grid-3ds <triangles> <file>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/modelgen/demo_models.h"
#include "tools/modelgen/modelgen.h"

namespace {

// Prints the accepted forms and returns exit code 2, which every rejected command line gives.
int usage() {
  std::fprintf(stderr,
               "usage: modelgen box|wheel|jointed|prop|nomaterial|twomaterial <file>\n"
               "       modelgen car0..car3|carwheel|cone|fir|tree|barrier|gate|finish|rock|tent <file>\n"
               "       modelgen grid-ms3d|grid-3ds <triangles> <file>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace modelgen;
  if (argc < 3) return usage();
  std::string kind = argv[1];
  bytes data;
  // The file name is argv[2], except in the grid forms, where the triangle count comes first and
  // the file name follows it.
  const char* out = argv[2];
  if (kind == "grid-ms3d" || kind == "grid-3ds") {
    if (argc < 4) return usage();
    // atoi gives 0 for text that is not a number, which the check below rejects like any count
    // under 1.
    int triangles = std::atoi(argv[2]);
    if (triangles <= 0) return usage();
    out = argv[3];
    data = kind == "grid-ms3d" ? write_ms3d(grid_ms3d(triangles)) : write_3ds(grid_3ds(triangles));
  } else if (kind == "box") {
    data = write_ms3d(box_model());
  } else if (kind == "wheel") {
    data = write_ms3d(wheel_model());
  } else if (kind == "jointed") {
    data = write_ms3d(jointed_model());
  } else if (kind == "prop") {
    data = write_ms3d(prop_model());
  } else if (kind == "nomaterial") {
    data = write_ms3d(no_material_model());
  } else if (kind == "twomaterial") {
    data = write_3ds(two_material_scene());
  } else if (kind.size() == 4 && kind.starts_with("car") && kind[3] >= '0' && kind[3] <= '3') {
    data = write_ms3d(car_body_model(kind[3] - '0'));
  } else if (kind == "carwheel") {
    data = write_ms3d(car_wheel_model(0, 0.36f, 0.26f));
  } else if (kind == "cone") {
    data = write_ms3d(cone_model());
  } else if (kind == "fir") {
    data = write_ms3d(fir_model());
  } else if (kind == "tree") {
    // The tree and the rock use seed 1, so each run writes the same file.
    data = write_ms3d(leafy_tree_model(1));
  } else if (kind == "barrier") {
    data = write_ms3d(barrier_model());
  } else if (kind == "gate" || kind == "finish") {
    data = write_ms3d(gate_model(kind == "finish", 4.0f));  // as wide as the demo's road
  } else if (kind == "rock") {
    data = write_ms3d(rock_model(1));
  } else if (kind == "tent") {
    data = write_ms3d(tent_model());
  } else {
    return usage();
  }
  // A write failure gives exit code 1, distinct from the usage code 2.
  if (!write_file(out, data)) {
    std::fprintf(stderr, "modelgen: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
