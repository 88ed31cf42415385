/*
 * Tracks one race load's shader work. begin forgets the read files and makes the processor budget
 * whole again. may_compile is asked before each compile, charge adds what each compile reported,
 * and not_compiled counts a skipped text and gives its reason. The exported C functions let the
 * core set the file reader, begin a load and copy out the counters.
 */
#include "engine/shader_load.h"

#include <algorithm>

#include "common/export.h"

namespace {

constexpr uint64_t nanoseconds(std::chrono::milliseconds ms) {
  return uint64_t(std::chrono::nanoseconds(ms).count());
}

}  // namespace

// A text may go only while one more full limit still fits: with the budget at twice the limit,
// compiles go on until more than one limit has been charged.
bool shader_load::may_compile() const {
  return !spent_ && work_.load_processor_ns + nanoseconds(kCgCompileProcessorTime) <=
                        nanoseconds(kShaderLoadProcessorTime);
}

void shader_load::charge(const compile_cost& cost, uint64_t bytes) {
  ++work_.compiles;
  work_.bytes += bytes;
  work_.processor_ns += cost.processor_ns;
  const uint64_t share = nanoseconds(kShaderTextShare);
  // Only the time beyond an ordinary text's share is charged to the load, so a cheap compile
  // leaves the budget as it was.
  if (cost.processor_ns > share) work_.load_processor_ns += cost.processor_ns - share;
  work_.compiler_peak_kib = std::max(work_.compiler_peak_kib, cost.peak_kib);
  if (cost.hung) spent_ = true;
}

std::string shader_load::not_compiled() {
  ++work_.not_compiled;
  if (spent_) return "not compiled: the shader compiler stopped answering during this race load";
  return shader_budget_spent_reason();
}


void shader_load::begin() {
  files_.forget();
  work_.load_processor_ns = 0;
  spent_ = false;
}

mox23_shader_work shader_load::work() const {
  mox23_shader_work w = work_;
  w.files_read = files_.reads();
  return w;
}

shader_load& current_shader_load() {
  static shader_load load;
  return load;
}

extern "C" {

MOX_EXPORT void engine_set_game_file_reader(mox23_game_file_reader reader) { set_shader_file_reader(reader); }

MOX_EXPORT void engine_begin_shader_load() { current_shader_load().begin(); }

MOX_EXPORT void engine_shader_work(mox23_shader_work* out) {
  if (out) *out = current_shader_load().work();
}
}
