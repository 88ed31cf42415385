/*
 * Starts at argv[1], so the program name is left out, skips null entries, and quotes arguments
 * containing tabs too.
 */
#include "platform/win32/command_line.h"

std::string win32_command_line(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    const std::string arg = argv[i];
    if (!line.empty()) line += ' ';
    if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
      line += '"' + arg + '"';
    else
      line += arg;
  }
  return line;
}
