// libFuzzer target: model files built from a few fuzzed numbers
// (count_recipe.h), so that a small input reaches the counts that derive
// gigabytes. Whatever the counts, a file is read within bounds: what the
// model holds afterwards stays within a small multiple of the file (and a
// fixed amount), or the file is refused.
#include <sanitizer/allocator_interface.h>

#include <cstdlib>

#include "modellib/fuzz/count_recipe.h"
#include "modellib/fuzz/fuzz_model.h"

namespace {

// What a model may hold for a file of `size` bytes: records take a few times
// the bytes of theirs, and a file may claim a few tens of thousands of empty
// ones at a few hundred bytes each.
size_t most_held(size_t size) { return 32 * size + (size_t{64} << 20); }

void read_and_check(const count_recipe::bytes& file, const char* extension, bool log_empty) {
  const model_reader& reader = *model_reader_named(extension);
  const size_t before = __sanitizer_get_current_allocated_bytes();
  {
    const std::unique_ptr<Model> model = empty_model(reader);
    char why[kWhySize];
    const bool ok = reader.read(*model, file.data(), file.size(), why, sizeof why);
    if (__sanitizer_get_current_allocated_bytes() - before > most_held(file.size())) std::abort();
    if (ok) exercise_model_once(*model, log_empty);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool is_3ds = false;
  const count_recipe::bytes file = count_recipe::build(data, size, is_3ds);
  if (file.empty()) return 0;
  if (is_3ds)
    read_and_check(file, ".3ds", true);
  else
    read_and_check(file, ".ms3d", false);
  return 0;
}
