#include "engine/shader_compiler.h"

#include "common/helper_process.h"
#include "common/memory/work_ledger.h"
#include "engine/cg_report.h"
#include "engine/shader_files.h"

namespace {

helper_process& compiler() {
  static helper_process helper(helper_folder_of(reinterpret_cast<const void*>(&compile_program_text)) + "/cg_compile",
                               kCgCompilePatience);
  return helper;
}

// The compiler program's processor time as its last reply gave it, and which
// start of the program that was: a new program counts from nothing.
uint64_t last_processor_ns = 0;
unsigned last_start = 0;

// A compiler that did not answer: it could not be started, hung, or ended
// first (a crash the compiler's own handlers kept from telling, or the
// system's last limit).
std::string helper_failure(helper_process::outcome outcome, int end_signal) {
  switch (outcome) {
    case helper_process::outcome::not_started: return "the shader compiler could not be started";
    case helper_process::outcome::timed_out:
      return "the shader compiler gave no answer within " + std::to_string(kCgCompilePatience.count()) + " s";
    default: break;
  }
  helper_stop why;
  if (helper_stop_of_signal(end_signal, why)) return cg_stop_reason(why);
  return "the shader compiler ended before it answered";
}

}  // namespace

void start_shader_compiler() { compiler().start_ahead(); }

CGprogram compile_program_sources(CGcontext context, const std::vector<cg_source>& sources, CGprofile profile,
                                  const char* entry, const char** options, std::string& failure,
                                  compile_cost* cost) {
  work_add(work_kind::shader_compiles, 1);
  cg_compile_request request;
  request.profile = cgGetProfileString(profile);
  request.entry = entry ? entry : "";
  for (const char** option = options; option && *option; ++option) request.options.emplace_back(*option);
  request.sources = sources;
  cg_compile_reply reply;
  helper_process& helper = compiler();
  const helper_process::outcome outcome = helper.ask([&](helper_writer& out) { return cg_send(out, request); },
                                                     [&](helper_reader& in) { return cg_receive(in, reply); });
  compile_cost spent;
  if (outcome == helper_process::outcome::answered) {
    const bool same_program = helper.starts() == last_start && reply.processor_ns >= last_processor_ns;
    spent.processor_ns = reply.processor_ns - (same_program ? last_processor_ns : 0);
    spent.peak_kib = reply.peak_kib;
    spent.answered = true;
    last_processor_ns = reply.processor_ns;
    last_start = helper.starts();
  } else {
    // Ended without a word (by the system's last limit, or from outside):
    // as much as a compile may take; a hung one stops the load's compiles.
    spent.processor_ns = uint64_t(std::chrono::nanoseconds(kCgCompileProcessorTime).count());
    spent.hung = outcome == helper_process::outcome::timed_out;
  }
  if (cost) *cost = spent;
  if (outcome != helper_process::outcome::answered) {
    failure = helper_failure(outcome, helper.last_end_signal());
    return nullptr;
  }
  if (reply.result != cg_compile_result::compiled) {
    failure = reply.text;
    return nullptr;
  }
  CGprogram program = cgCreateProgram(context, CG_OBJECT, reply.text.c_str(), profile, entry, nullptr);
  if (!program) failure = compile_failure_report(context);
  return program;
}

CGprogram compile_program_text(CGcontext context, const char* text, CGprofile profile, const char* entry,
                               const char** options, std::string& failure) {
  shader_files files;
  std::vector<cg_source> sources;
  if (files.collect_text(text ? text : "", sources, failure) != shader_sources_result::collected) return nullptr;
  return compile_program_sources(context, sources, profile, entry, options, failure);
}
