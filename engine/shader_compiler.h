#pragma once
// Program texts are compiled in the engine's compiler program (cg_compile),
// never in the game: the Cg compiler may crash, recurse without end or take
// memory without bound on a player's text, and then only that one text fails.
// What the helper hands back is the compiled program, which the runtime here
// only assembles.
#include <Cg/cg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cg_compile/cg_protocol.h"

// What one compile cost the machine.
struct compile_cost {
  uint64_t processor_ns = 0;  // the compiler program's processor time for it
  uint32_t peak_kib = 0;      // the most memory the compiler program has held
  bool answered = false;      // it answered (else it could not be started, or ended first)
  bool hung = false;          // it gave no answer in time and was ended
};

// Compiles the sources (the text first, then the files it includes, as
// shader_files collects them) for `profile` with the entry (null: "main")
// and the compiler options (a null-ended list, or null), and makes the
// program of it in `context`. Null when it fails, with the report in
// `failure`: the reason on its first line, then the compiler's listing when
// it refused the text.
CGprogram compile_program_sources(CGcontext context, const std::vector<cg_source>& sources, CGprofile profile,
                                  const char* entry, const char** options, std::string& failure,
                                  compile_cost* cost = nullptr);

// The same for a text of no file, whose includes are found from the game
// folder's root and read for this compile alone.
CGprogram compile_program_text(CGcontext context, const char* text, CGprofile profile, const char* entry,
                               const char** options, std::string& failure);

// Starts the compiler program now, ahead of the first text: it loads while
// the game does other work, and counts as its own only the memory it takes.
void start_shader_compiler();
