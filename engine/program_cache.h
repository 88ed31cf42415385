#pragma once
// Cg programs compiled once per text: every shader slot that loads the same
// program text of the same kind, including the same files, shares one
// compiled program, which lives while some slot holds it. A text that does
// not compile is remembered with the compiler's report, so that it is never
// handed to the compiler again; one left uncompiled because its race load's
// budget was spent is not, and the next load tries it.
#include <Cg/cg.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/cg_compile/cg_protocol.h"
#include "engine/cg_shader.h"

class program_cache {
 public:
  // Compiles the program of a key: the program, or null with the report of
  // the failure in `failure`; `remember` false when the failure is not the
  // text's own.
  using compiler = std::function<CGprogram(std::string& failure, bool& remember)>;

  // The program of the key (a text and kind, as program_key makes it),
  // compiled by `compile` the first time it is asked for; the caller holds
  // it until it calls release. Null when the text does not compile, with the
  // compiler's report in `failure`.
  CGprogram acquire(const std::string& key, const compiler& compile, std::string& failure);
  // A holder lets go of a program; the last one destroys it. Null is fine.
  void release(CGprogram program);

  // Loads a program file of a kind into `held` (a slot's vertex or fragment
  // program), letting go of what it held: 0, -4 when the file was not read,
  // -3 when the text does not compile (the shader then reports the path and
  // why). The entry and the profile's options (when given) go to the compiler.
  using options_fn = const char** (*)(CGprofile);
  int32_t load(cg_shader& shader, CGprogram& held, const char* path, int32_t kind, const char* entry,
               options_fn options);

  // Programs compiled and alive, for tests.
  size_t live_programs() const { return holders_.size(); }

 private:
  struct compiled {
    CGprogram program = nullptr;  // null: the text did not compile
    std::string failure;
  };
  struct held {
    const std::string* key = nullptr;  // of the program's entry in by_text_
    int32_t holders = 0;
  };
  std::unordered_map<std::string, compiled> by_text_;
  std::unordered_map<CGprogram, held> holders_;
};

// The key of a program: its kind, and what the compiler is handed (the
// texts of the program and its files, and what each include names), but not
// the program's own path, so that the same text in two files of a folder is
// one program.
std::string program_key(int32_t kind, const std::vector<cg_source>& sources);
