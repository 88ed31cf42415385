#include "engine/shader_compiler.h"

#include "common/helper_process.h"
#include "common/memory/work_ledger.h"
#include "engine/cg_compile/cg_protocol.h"
#include "engine/cg_report.h"

namespace {

helper_process& compiler() {
  static helper_process helper(helper_folder_of(reinterpret_cast<const void*>(&compile_program_text)) + "/cg_compile",
                               kCgCompilePatience);
  return helper;
}

std::string helper_failure(helper_process::outcome outcome) {
  switch (outcome) {
    case helper_process::outcome::not_started: return "the shader compiler could not be started";
    case helper_process::outcome::timed_out:
      return "the shader compiler gave no answer within " + std::to_string(kCgCompilePatience.count()) + " s";
    default: return "the shader compiler stopped on it (a crash, or more time or memory than a shader may take)";
  }
}

}  // namespace

CGprogram compile_program_text(CGcontext context, const char* text, CGprofile profile,
                               const char* entry, const char** options, std::string& failure) {
  work_add(work_kind::shader_compiles, 1);
  cg_compile_request request;
  request.profile = cgGetProfileString(profile);
  request.entry = entry ? entry : "";
  for (const char** option = options; option && *option; ++option) request.options.emplace_back(*option);
  request.text = text;
  cg_compile_reply reply;
  const helper_process::outcome outcome = compiler().ask([&](helper_writer& out) { return cg_send(out, request); },
                                                         [&](helper_reader& in) { return cg_receive(in, reply); });
  if (outcome != helper_process::outcome::answered) {
    failure = helper_failure(outcome);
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
