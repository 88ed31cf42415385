#pragma once
// What the race loads spend on shader program texts. Each text and each file
// it includes is read once per load (shader_files), each distinct text is
// compiled once (program_cache), and what the compiles of one load take
// beyond an ordinary text's share each (kShaderTextShare of the compiler
// program's processor time) adds up to at most kShaderLoadProcessorTime: a
// text is compiled only while a whole text's limit of it is left, so that no
// load goes past it. A race of many ordinary texts compiles them all, however
// many the player wrote; texts that each keep the compiler busy stop after a
// few. A text left uncompiled is named with why, and the next load tries it
// again. The budget counts the work the compiler program did, as it reports
// it, never the clock.
//
// One for the process: the core begins a load when it makes a new world
// (engine_begin_shader_load), before the race file's objects load their
// materials.
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/cg_compile/cg_protocol.h"
#include "engine/mox23.h"
#include "engine/shader_compiler.h"
#include "engine/shader_files.h"

// Two texts' limits of the compiler's processor time: a load of texts that
// each keep the compiler as busy as it lets them costs at most that much more
// than a plain one (whose texts take a few hundredths of a second each).
constexpr int kShaderLoadTexts = 2;
constexpr std::chrono::milliseconds kShaderLoadProcessorTime = kShaderLoadTexts * kCgCompileProcessorTime;
// What an ordinary text may take without drawing on the budget: a quarter of
// a text's limit, ten times what the demo's texts take on a quiet machine.
constexpr std::chrono::milliseconds kShaderTextShare = kCgCompileProcessorTime / 4;

// Why a text was left uncompiled when its load's budget was spent.
inline std::string shader_budget_spent_reason() {
  return "not compiled: the shader texts of this race load have taken what a race load may spend compiling (" +
         std::to_string(kShaderLoadProcessorTime.count() / 1000) + " s of the compiler's processor time)";
}

class shader_load {
 public:
  shader_files& files() { return files_; }

  // Whether another text may go to the compiler in this load.
  bool may_compile() const;
  // Counts a compile: its cost and the bytes handed over.
  void charge(const compile_cost& cost, uint64_t bytes);
  // Counts a text left uncompiled, and says why.
  std::string not_compiled();

  // A new load: files are read afresh and the budget is whole.
  void begin();

  mox23_shader_work work() const;

 private:
  shader_files files_;
  mox23_shader_work work_;
  bool spent_ = false;  // the compiler hung: nothing more this load
};

shader_load& current_shader_load();
