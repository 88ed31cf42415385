// libFuzzer target: arbitrary bytes through the 3DS chunk reader and converter.
#include "modellib/fuzz/fuzz_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const model_reader& reader = *model_reader_named(".3ds");
  const std::unique_ptr<Model> model = empty_model(reader);
  char why[kWhySize];
  if (reader.read(*model, data, size, why, sizeof why)) exercise_model(*model, true);
  return 0;
}
