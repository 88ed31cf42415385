// cg_compile: the engine's shader compiler program, in which the Cg compiler
// reads players' program texts, so that a text that makes it crash, recurse
// without end or run wild stops only this program. The engine starts it from
// its own folder and sends it one request after another on standard input;
// it answers each on standard output (cg_protocol.h) and ends when its input
// ends or makes no sense.
//
// Each compile may take so much processor time and memory. When the compiler
// crashes or goes past a limit, the program still answers the request (what
// stopped it) and then starts itself again in place, so that the engine's
// next request finds it ready; the same after any text that did not compile,
// since a failed compile may leave the compiler's own state spent (after
// running out of memory it fails every later text).
#include <Cg/cg.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "common/helper_limits.h"
#include "common/helper_process.h"
#include "engine/cg_compile/cg_includes.h"
#include "engine/cg_compile/cg_protocol.h"
#include "engine/cg_report.h"

namespace {

cg_include_supplier* current_includes = nullptr;

// Every file a text includes comes from here, never from the compiler's own
// opening of a path; a refused one is handed over empty.
void supply_include(CGcontext context, const char* name) {
  const std::string text = current_includes ? current_includes->supply(name) : std::string();
  cgSetCompilerIncludeString(context, name, text.c_str());
}

// The replies for a stop, made before any compile: the handler that sends
// one may not build anything. Each is the reply's bytes up to its two
// numbers, which the handler adds.
struct stop_reply {
  std::string head;
};
stop_reply stop_replies[3];

void prepare_stop_replies() {
  for (helper_stop why : {helper_stop::crashed, helper_stop::out_of_memory, helper_stop::out_of_time}) {
    const std::string text = cg_stop_reason(why);
    const auto result = cg_compile_result::stopped;
    const auto length = static_cast<uint32_t>(text.size());
    char numbers[sizeof result + sizeof length];
    std::memcpy(numbers, &result, sizeof result);
    std::memcpy(numbers + sizeof result, &length, sizeof length);
    stop_replies[static_cast<int>(why)].head = std::string(numbers, sizeof numbers) + text;
  }
}

// In the signal handler: the reply the engine is waiting for, then a fresh
// start. The request was read whole before the compile began, and nothing
// of the reply was written yet.
void stopped(helper_stop why) {
  const stop_reply& reply = stop_replies[static_cast<int>(why)];
  const uint64_t processor_ns = helper_processor_ns();
  const uint32_t peak_kib = helper_peak_kib();
  if (helper_write_all(1, reply.head.data(), reply.head.size()) &&
      helper_write_all(1, &processor_ns, sizeof processor_ns) && helper_write_all(1, &peak_kib, sizeof peak_kib))
    helper_start_afresh();
}

cg_compile_reply compile(const cg_compile_request& request) {
  cg_include_supplier includes(request.sources);
  current_includes = &includes;
  const std::string text = includes.main_text();
  CGcontext context = cgCreateContext();
  cgSetCompilerIncludeCallback(context, supply_include);
  std::vector<const char*> options;
  for (const std::string& option : request.options) options.push_back(option.c_str());
  options.push_back(nullptr);
  helper_limit_processor_time(kCgCompileProcessorTime);
  CGprogram program = cgCreateProgram(context, CG_SOURCE, text.c_str(), cgGetProfile(request.profile.c_str()),
                                      request.entry.empty() ? nullptr : request.entry.c_str(), options.data());
  cg_compile_reply reply;
  if (!includes.refusal().empty()) {
    reply = {cg_compile_result::refused, includes.refusal()};
  } else if (!program) {
    reply = {cg_compile_result::failed, includes.with_game_names(compile_failure_report(context))};
  } else {
    const char* compiled = cgGetProgramString(program, CG_COMPILED_PROGRAM);
    reply = {cg_compile_result::compiled, compiled ? compiled : ""};
    if (reply.text.size() > kCgReplyMostBytes) reply = {cg_compile_result::failed, "the compiled program is too large"};
  }
  cgDestroyContext(context);
  helper_processor_time_done();
  current_includes = nullptr;
  reply.processor_ns = helper_processor_ns();
  reply.peak_kib = helper_peak_kib();
  return reply;
}

}  // namespace

// Under the address sanitizer, a crash of the compiler (a stack overflow of
// thousands of frames) goes to the program's own handler instead of being
// reported: the report would outlast the engine's patience, and the engine
// only needs to hear that the compiler crashed.
extern "C" const char* __asan_default_options() { return "handle_segv=0:handle_abort=0:symbolize=0"; }

int main() {
  helper_no_core_files();
  helper_limit_memory(kCgCompileMemoryBytes);
  prepare_stop_replies();
  helper_on_stop(stopped);
  helper_reader in(0);
  helper_writer out(1);
  for (cg_compile_request request; cg_receive(in, request);) {
    const cg_compile_reply reply = compile(request);
    if (!cg_send(out, reply) || !out.flush()) break;
    if (reply.result != cg_compile_result::compiled) {
      helper_start_afresh();
      break;
    }
  }
  // Ended at once: what a leak checker would add on the way out is not the
  // program's concern.
  std::_Exit(0);
}
