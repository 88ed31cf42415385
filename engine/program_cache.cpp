#include "engine/program_cache.h"

#include <cstdlib>

#include "engine/engine_files.h"
#include "engine/shader_compiler.h"

CGprogram program_cache::acquire(const char* text, int32_t kind, const compiler& compile, std::string& failure) {
  const std::string key = std::to_string(kind) + ':' + text;
  auto found = by_text_.find(key);
  if (found == by_text_.end()) {
    compiled made;
    made.program = compile(text, kind, made.failure);
    found = by_text_.emplace(key, std::move(made)).first;
  }
  const compiled& c = found->second;
  if (!c.program) {
    failure = c.failure;
    return nullptr;
  }
  held& h = holders_[c.program];
  h.key = &found->first;
  ++h.holders;
  return c.program;
}

void program_cache::release(CGprogram program) {
  const auto found = holders_.find(program);
  if (found == holders_.end() || --found->second.holders > 0) return;
  by_text_.erase(by_text_.find(*found->second.key));
  holders_.erase(found);
  cgDestroyProgram(program);
}

int32_t program_cache::load(cg_shader& shader, CGprogram& held, const char* path, int32_t kind, const char* entry,
                            options_fn options) {
  char* text = read_text_file(path);
  if (!text) return -4;
  shader.ensure_runtime();
  const auto compile = [&](const char* source, int32_t of_kind, std::string& failure) {
    const CGprofile profile = of_kind == MOX23_VERTEX_PROGRAM ? shader.vertex_profile : shader.fragment_profile;
    return compile_program_text(shader.cg_context, source, profile, entry, options ? options(profile) : nullptr, failure);
  };
  std::string failure;
  CGprogram program = acquire(text, kind, compile, failure);
  std::free(text);
  if (!program) {
    // The runtime's error stays the report's first line, as the material's
    // log line gives it; the text's path follows on a line of its own, then
    // the compiler's listing.
    const size_t first_end = failure.find('\n');
    std::string report = failure.substr(0, first_end) + "\nShader: " + path;
    if (first_end != std::string::npos) report += failure.substr(first_end);
    shader.compile_failed(report);
    return -3;
  }
  release(held);
  held = program;
  return 0;
}
