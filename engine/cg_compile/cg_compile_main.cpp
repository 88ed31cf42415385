// cg_compile: the engine's shader compiler program, in which the Cg compiler
// reads players' program texts, so that a text that makes it crash, recurse
// without end or run wild takes only this program down. The engine starts it
// from its own folder and sends it one request after another on standard
// input; it answers each on standard output (cg_protocol.h) and ends when its
// input ends or makes no sense. Each compile may take so much processor time
// and memory; past that the system ends the program.
#include <Cg/cg.h>

#include <cstdlib>
#include <vector>

#include "common/helper_limits.h"
#include "common/helper_process.h"
#include "engine/cg_compile/cg_includes.h"
#include "engine/cg_compile/cg_protocol.h"
#include "engine/cg_report.h"

namespace {

cg_include_supplier* current_includes = nullptr;

// Every file a text includes comes from here, never from the compiler's own
// opening of the path; a refused one is handed over empty.
void supply_include(CGcontext context, const char* name) {
  const std::string text = current_includes ? current_includes->supply(name) : std::string();
  cgSetCompilerIncludeString(context, name, text.c_str());
}

cg_compile_reply compile(const cg_compile_request& request) {
  cg_include_supplier includes(kCgTextMostBytes);
  current_includes = &includes;
  CGcontext context = cgCreateContext();
  cgSetCompilerIncludeCallback(context, supply_include);
  std::vector<const char*> options;
  for (const std::string& option : request.options) options.push_back(option.c_str());
  options.push_back(nullptr);
  CGprogram program =
      cgCreateProgram(context, CG_SOURCE, request.text.c_str(), cgGetProfile(request.profile.c_str()),
                      request.entry.empty() ? nullptr : request.entry.c_str(), options.data());
  cg_compile_reply reply;
  if (!includes.refusal().empty()) {
    reply = {cg_compile_result::refused, includes.refusal()};
  } else if (!program) {
    reply = {cg_compile_result::failed, compile_failure_report(context)};
  } else {
    const char* compiled = cgGetProgramString(program, CG_COMPILED_PROGRAM);
    reply = {cg_compile_result::compiled, compiled ? compiled : ""};
    if (reply.text.size() > kCgReplyMostBytes) reply = {cg_compile_result::failed, "the compiled program is too large"};
  }
  cgDestroyContext(context);
  current_includes = nullptr;
  return reply;
}

}  // namespace

// Under the address sanitizer, a crash of the compiler (a stack overflow of
// thousands of frames) ends the program at once instead of being reported:
// the report would outlast the engine's patience, and the engine only needs
// to see the program end.
extern "C" const char* __asan_default_options() { return "handle_segv=0:handle_abort=0:symbolize=0"; }

int main() {
  helper_no_core_files();
  helper_limit_memory(kCgCompileMemoryBytes);
  helper_reader in(0);
  helper_writer out(1);
  for (cg_compile_request request; cg_receive(in, request);) {
    helper_limit_processor_time(kCgCompileProcessorTime);
    const cg_compile_reply reply = compile(request);
    if (!cg_send(out, reply) || !out.flush()) break;
    // A compile that failed may leave the compiler's own state spent (after
    // running out of memory it fails every later text): the program starts
    // itself again on the same pipes for the next text. Ending instead
    // would fail the next request when it came before the end.
    if (reply.result != cg_compile_result::compiled) {
      helper_start_afresh();
      break;
    }
  }
  // Ended at once: what a leak checker would add on the way out is not the
  // program's concern.
  std::_Exit(0);
}
