#pragma once
// Program texts are compiled in the engine's compiler program (cg_compile),
// never in the game: the Cg compiler may crash, recurse without end or take
// memory without bound on a player's text, and then only that one text fails.
// What the helper hands back is the compiled program, which the runtime here
// only assembles.
#include <Cg/cg.h>

#include <string>

// Compiles `text` for `profile` with the entry (null: "main") and the
// compiler options (a null-ended list, or null), and makes the program of it
// in `context`. Null when it fails, with the report in `failure`: the reason
// on its first line, then the compiler's listing when it refused the text.
CGprogram compile_program_text(CGcontext context, const char* text, CGprofile profile,
                               const char* entry, const char** options, std::string& failure);
