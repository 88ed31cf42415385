#pragma once
// Running console lines and script files through the console library.

constexpr int EXEC_MAX_DEPTH = 8;

// Runs one console line through the console library (nothing before it is
// loaded). A game action ("_forward", bound to a key) runs nothing: the frame
// reads the key.
void console_run(const char* line);

// Runs every line of a script file as a console line. Scripts that run
// scripts stop at EXEC_MAX_DEPTH levels with a warning.
void con_exec_file(const char* file_name);
