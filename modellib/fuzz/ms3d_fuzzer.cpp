// libFuzzer target: arbitrary bytes through the MS3D reader.
#include "modellib/fuzz/fuzz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ModelMS3D model("fuzz", "");  // no such file: an empty model to read into
  char why[kWhySize];
  if (ms3d_read(model, data, size, why, sizeof why)) exercise_model(model, false);
  return 0;
}
