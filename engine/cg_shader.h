#pragma once
// What the shader interfaces of the two Cg back-ends share: the error they
// report. After a program failed to compile, get_error answers the runtime's
// error followed by the compiler's own listing, one line of text each, once;
// otherwise the runtime's last error.
#include <string>

#include "engine/cg_report.h"
#include "engine/mox23.h"

class cg_shader : public mox23_shader {
 public:
  const char* get_error() override;
  // The report of a failed compile, for the next get_error.
  void compile_failed(const std::string& report) { pending_ = report; }
  // The Cg context and the latest profiles, made the first time a program
  // needs them (a compile, a slot drawn with programs): a start that shows
  // only the menus never loads the Cg runtime.
  void ensure_runtime() {
    if (runtime_started_) return;
    runtime_started_ = true;
    start_runtime();
  }

 protected:
  virtual void start_runtime() = 0;

 private:
  bool runtime_started_ = false;
  std::string pending_;
  std::string reported_;
};
