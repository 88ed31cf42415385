#pragma once
#include <windows.h>

// Start-up: 1 on success, 0 on a failure that has already been reported.
int game_init(HINSTANCE instance, const char* command_line);

// Writes a fixed text into the file; 1 when it was stored, else 0.
int dmgWriteTest(const char* file_name);

// Takes one message per pass and runs a frame whenever the queue is empty,
// until the quit message arrives.
void game_message_loop();

// Shows the cursor, stops sound and packs and lets the two libraries go.
void game_shutdown();
