/*
 * Implements the shared Cg program cache. load collects a file's sources through the current race
 * load, keys them with program_key, and asks acquire for a program, which compiles only on the
 * first request for a key. by_text_ keeps each key's result, program or failure; holders_ counts
 * holders per live program. release drops a holder and, with the last one, destroys the program
 * and forgets its key. load swaps the slot's held program for the new one only after the new one
 * is acquired.
 */
#include "engine/program_cache.h"

#include "engine/shader_compiler.h"
#include "engine/shader_load.h"

std::string program_key(int32_t kind, const std::vector<cg_source>& sources) {
  // For kind 1 and one source whose text is "abc", the key is "1", then \1, then \0 3 \0 abc \0
  // and the refusal, then \0 before each target; the length prefix keeps neighbouring texts from
  // running together.
  std::string key = std::to_string(kind);
  for (size_t i = 0; i < sources.size(); ++i) {
    const cg_source& s = sources[i];
    key += '\1';
    // Only the first source, the program file itself, leaves out its path; included files keep
    // theirs.
    if (i > 0) key += s.path;
    key += '\0' + std::to_string(s.text.size()) + '\0' + s.text + '\0' + s.refusal;
    for (const std::string& target : s.targets) key += '\0' + target;
  }
  return key;
}

namespace {

// The runtime's error (or why the text was not compiled) stays the report's
// first line, as the material's log line gives it; the text's path follows
// on a line of its own, then the compiler's listing.
std::string failure_report(const char* path, const std::string& failure) {
  // With no newline, npos makes substr take the whole failure, and nothing follows the path.
  const size_t first_end = failure.find('\n');
  std::string report = failure.substr(0, first_end) + "\nShader: " + path;
  if (first_end != std::string::npos) report += failure.substr(first_end);
  return report;
}

}  // namespace

CGprogram program_cache::acquire(const std::string& key, const compiler& compile, std::string& failure) {
  auto found = by_text_.find(key);
  if (found == by_text_.end()) {
    compiled made;
    bool remember = true;
    made.program = compile(made.failure, remember);
    // A failure that is not the text's own, such as a spent budget or an unanswering compiler, is
    // not stored, so the next load compiles again.
    if (!made.program && !remember) {
      failure = made.failure;
      return nullptr;
    }
    found = by_text_.emplace(key, std::move(made)).first;
  }
  const compiled& c = found->second;
  // A remembered failure is answered from the cache without compiling.
  if (!c.program) {
    failure = c.failure;
    return nullptr;
  }
  // operator[] creates the holder record on first acquire; the key pointer stays valid because
  // unordered_map nodes do not move when the map rehashes.
  held& h = holders_[c.program];
  h.key = &found->first;
  ++h.holders;
  return c.program;
}

void program_cache::release(CGprogram program) {
  const auto found = holders_.find(program);
  // Null and unknown programs are ignored; only the last holder gets past this.
  if (found == holders_.end() || --found->second.holders > 0) return;
  by_text_.erase(by_text_.find(*found->second.key));
  holders_.erase(found);
  cgDestroyProgram(program);
}

int32_t program_cache::load(cg_shader& shader, CGprogram& held, const char* path, int32_t kind, const char* entry,
                            options_fn options) {
  shader_load& race_load = current_shader_load();
  std::vector<cg_source> sources;
  std::string failure;
  switch (race_load.files().collect(path, sources, failure)) {
    case shader_sources_result::not_read: return -4;
    case shader_sources_result::refused:
      shader.compile_failed(failure_report(path, failure));
      return -3;
    case shader_sources_result::collected: break;
  }
  const auto compile = [&](std::string& why, bool& remember) -> CGprogram {
    // A spent budget is reported as the failure but not remembered, so the text is tried again by
    // a later load.
    if (!race_load.may_compile()) {
      remember = false;
      why = race_load.not_compiled();
      return nullptr;
    }
    const CGprofile profile = kind == MOX23_VERTEX_PROGRAM ? shader.vertex_profile : shader.fragment_profile;
    uint64_t bytes = 0;
    for (const cg_source& s : sources) bytes += s.text.size();
    compile_cost cost;
    CGprogram program = compile_program_sources(shader.cg_context, sources, profile, entry,
                                                options ? options(profile) : nullptr, why, &cost);
    race_load.charge(cost, bytes);
    // A compiler that could not be asked says nothing of the text.
    remember = cost.answered;
    return program;
  };
  shader.ensure_runtime();
  CGprogram program = acquire(program_key(kind, sources), compile, failure);
  if (!program) {
    shader.compile_failed(failure_report(path, failure));
    return -3;
  }
  // Releasing after acquiring keeps a reload of the same text alive: the count goes from 1 to 2
  // and back to 1, so the program is neither destroyed nor recompiled.
  release(held);
  held = program;
  return 0;
}
