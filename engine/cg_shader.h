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

 private:
  std::string pending_;
  std::string reported_;
};
