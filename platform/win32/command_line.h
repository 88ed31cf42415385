#pragma once
// The command line WinMain receives: the program's arguments joined by single
// blanks, each argument that holds a blank (or is empty) in double quotes.
#include <string>

std::string win32_command_line(int argc, char** argv);
