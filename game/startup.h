#pragma once
#include <windows.h>

// Start-up: 1 on success, 0 on a failure that has already been reported.
int game_init(HINSTANCE instance, const char* command_line);

// Writes a fixed text into the file; 1 when it was stored, else 0.
int dmgWriteTest(const char* file_name);

// The folder the program was started from, with a trailing slash.
const char* program_folder();
