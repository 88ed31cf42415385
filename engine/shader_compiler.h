#pragma once
// Program texts are compiled in the engine's compiler program (cg_compile),
// never in the game: the Cg compiler may crash, recurse without end or take
// memory without bound on a player's text, and then only that one text fails.
// What the helper hands back is the compiled program, which the runtime here
// only assembles.
#include <Cg/cg.h>

#include <string>

// Compiles `text` (read from `path`, named in the reports) for `profile` with
// the entry (null: "main") and the compiler options (a null-ended list, or
// null), and makes the program of it in `context`. Null when it fails, with
// the report in `failure`: the compiler's own report when it refused the
// text, otherwise one line naming the path and the reason.
CGprogram compile_program_text(CGcontext context, const char* path, const char* text, CGprofile profile,
                               const char* entry, const char** options, std::string& failure);
