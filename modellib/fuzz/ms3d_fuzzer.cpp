// libFuzzer target: arbitrary bytes through the MS3D reader.
#include "modellib/fuzz/fuzz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const model_reader& reader = *model_reader_named(".ms3d");
  const std::unique_ptr<Model> model = empty_model(reader);
  char why[kWhySize];
  if (reader.read(*model, data, size, why, sizeof why)) exercise_model(*model, false);
  return 0;
}
