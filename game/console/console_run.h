#pragma once
// Running console lines and script files through the console library.

constexpr int EXEC_MAX_DEPTH = 8;

// Runs one console line through the console library (nothing before it is
// loaded). A game action ("_forward", bound to a key) runs nothing: the frame
// reads the key.
void console_run(const char* line);

// Runs every line of a script file as a console line, reading it as it runs.
// Scripts that run scripts stop at EXEC_MAX_DEPTH levels with a warning.
// True when every line of the file itself was read (what its lines ran may
// have been cut by the command's budget); false when the file was not run,
// or its budget was spent before its last line.
bool con_exec_file(const char* file_name);
