// libFuzzer target: arbitrary bytes through the 3DS chunk reader and converter.
#include "modellib/fuzz/fuzz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model3DS model("fuzz", "");  // no such file: an empty model to read into
  char why[kWhySize];
  if (tds_read(model, data, size, why, sizeof why)) exercise_model(model, true);
  return 0;
}
